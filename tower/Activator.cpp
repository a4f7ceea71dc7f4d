#include "tower/Activator.h"

#include "combat/BallmanAI.h"
#include "engine/assets/Reflect.h"
#include "engine/physics/Collider2D.h"

DF_REFLECT(Activator, "Activator") { type.Base<QSBehaviour>(); }

void Activator::OnTriggerEnter2D(engine::Collider2D& other) {
    if (auto* ai = other.gameObject().GetComponent<BallmanAI>()) ai->Activate();
}
