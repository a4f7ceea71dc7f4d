/*
 * Queues the owning object's destruction once, in Awake, so the delay must be set beforehand.
 */
#include "combat/Lifetime.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"

DF_REFLECT(Lifetime, "Lifetime") {
    type.Base<engine::Behaviour>();
    type.Field("_lifeTime", &Lifetime::_lifeTime);
}

void Lifetime::Awake() { engine::Object::Destroy(gameObject(), _lifeTime); }
