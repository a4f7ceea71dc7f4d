/*
 * Passes the configured shake to the fight manager on a hit, where it is dropped if a stronger one
 * is still running.
 */
#include "combat/CamShakeAddon.h"

#include "combat/FightManager.h"
#include "engine/assets/Reflect.h"

DF_REFLECT(CamShakeAddon, "CamShakeAddon") {
    type.Base<Addon>();
    type.Field("_duration", &CamShakeAddon::_duration);
    type.Field("_amplitude", &CamShakeAddon::_amplitude);
    type.Field("_frequence", &CamShakeAddon::_frequence);
}

bool CamShakeAddon::Hit(const engine::Ref<Entity>&, engine::Collider2D&, engine::Vector2, engine::Vector2) {
    // Without a fight manager the hit still succeeds, just unshaken.
    if (const engine::Ref<FightManager>& fight = FightManager::Instance())
        fight->Shake(_duration, _amplitude, _frequence);
    return true;
}
