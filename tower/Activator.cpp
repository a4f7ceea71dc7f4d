#include "tower/Activator.h"

#include "combat/BallmanAI.h"
#include "engine/assets/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "game/Map.h"

DF_REFLECT(Activator, "Activator") { type.Base<QSBehaviour>(); }

void Activator::OnTriggerEnter2D(engine::Collider2D& other) {
    auto* ai = other.gameObject().GetComponent<BallmanAI>();
    if (!ai) return;
    // Only ball-men of this zone's own level: those of a map being replaced overlap the new
    // one's zones until they are gone at the end of the frame.
    if (other.gameObject().GetComponentInParent<Map>() != gameObject().GetComponentInParent<Map>()) return;
    ai->Activate();
}
