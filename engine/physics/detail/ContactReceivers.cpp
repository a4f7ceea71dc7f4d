#include "engine/physics/detail/ContactReceivers.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/ConveyorSurface2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::detail {

void ContactReceivers::Rebuild(const GameObject& obj) {
    _built = true;
    _version = obj.componentsVersion();
    _receivers.clear();
    _collisionStays.clear();
    _triggerStays.clear();
    for (const auto& c : obj.components()) {
        auto* b = ComponentCast<Behaviour>(c.get());
        const bool physics = ComponentCast<Collider2D>(c.get()) || ComponentCast<Rigidbody2D>(c.get()) ||
                             ComponentCast<HingeJoint2D>(c.get()) ||
                             ComponentCast<ConveyorSurface2D>(c.get());
        if (!b || physics) continue;
        const auto index = static_cast<uint32_t>(_receivers.size());
        if (b->TakesStays(false)) _collisionStays.push_back(index);
        if (b->TakesStays(true)) _triggerStays.push_back(index);
        _receivers.push_back({b, b->lifeToken()});
    }
}

}  // namespace engine::detail
