#include "engine/physics/detail/ContactReceivers.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/ConveyorSurface2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::detail {

void ContactReceivers::Refresh(GameObject& obj, uint64_t step) {
    const auto& comps = obj.components();
    if (_built && comps.size() == _components.size()) {
        if (step == _checkedStep) return;
        _checkedStep = step;
        bool same = true;
        for (size_t i = 0; i < comps.size() && same; ++i)
            same = _components[i].life->alive && _components[i].component == comps[i].get();
        if (same) return;
    }
    _built = true;
    _checkedStep = step;
    _components.clear();
    _receivers.clear();
    _components.reserve(comps.size());
    _receivers.reserve(comps.size());
    _calls = 0;
    for (const auto& c : comps) {
        auto* b = ComponentCast<Behaviour>(c.get());
        const bool physics = ComponentCast<Collider2D>(c.get()) || ComponentCast<Rigidbody2D>(c.get()) ||
                             ComponentCast<HingeJoint2D>(c.get()) ||
                             ComponentCast<ConveyorSurface2D>(c.get());
        if (b && !physics) {
            uint8_t calls = Bit(Calls::All);
            if (b->TakesStays(false)) calls |= Bit(Calls::CollisionStays);
            if (b->TakesStays(true)) calls |= Bit(Calls::TriggerStays);
            _receivers.push_back({static_cast<uint32_t>(_components.size()), calls});
            _calls |= calls;
        }
        // Behaviours are stored as Component*; ForEach casts back only receivers.
        _components.push_back({b ? static_cast<Component*>(b) : c.get(), c->lifeToken()});
    }
}

}  // namespace engine::detail
