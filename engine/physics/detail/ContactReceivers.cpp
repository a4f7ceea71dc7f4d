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
    _calls = 0;
    for (const auto& c : obj.components()) {
        auto* b = ComponentCast<Behaviour>(c.get());
        const bool physics = ComponentCast<Collider2D>(c.get()) || ComponentCast<Rigidbody2D>(c.get()) ||
                             ComponentCast<HingeJoint2D>(c.get()) ||
                             ComponentCast<ConveyorSurface2D>(c.get());
        if (!b || physics) continue;
        uint8_t calls = Bit(Calls::All);
        if (b->TakesStays(false)) calls |= Bit(Calls::CollisionStays);
        if (b->TakesStays(true)) calls |= Bit(Calls::TriggerStays);
        _receivers.push_back({b, b->lifeToken(), calls});
        _calls |= calls;
    }
}

}  // namespace engine::detail
