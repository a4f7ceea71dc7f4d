#include "engine/physics/detail/ContactReceivers.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/ConveyorSurface2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::detail {

namespace {

bool IsReceiver(Behaviour* b, Component* c) {
    const bool physics = ComponentCast<Collider2D>(c) || ComponentCast<Rigidbody2D>(c) ||
                         ComponentCast<HingeJoint2D>(c) || ComponentCast<ConveyorSurface2D>(c);
    return b && !physics;
}

}  // namespace

void ContactReceivers::Rebuild(const GameObject& obj) {
    _built = true;
    _version = obj.componentsVersion();
    _receivers.clear();
    _stays.clear();
    // Counted first, so that each list is allocated at its size once.
    size_t receivers = 0;
    uint32_t collisionStays = 0, triggerStays = 0;
    for (const auto& c : obj.components()) {
        auto* b = ComponentCast<Behaviour>(c.get());
        if (!IsReceiver(b, c.get())) continue;
        ++receivers;
        if (b->TakesStays(false)) ++collisionStays;
        if (b->TakesStays(true)) ++triggerStays;
    }
    _receivers.reserve(receivers);
    _stays.resize(collisionStays + triggerStays);
    _triggerBegin = collisionStays;
    uint32_t nextCollision = 0, nextTrigger = collisionStays;
    for (const auto& c : obj.components()) {
        auto* b = ComponentCast<Behaviour>(c.get());
        if (!IsReceiver(b, c.get())) continue;
        const auto index = static_cast<uint32_t>(_receivers.size());
        if (b->TakesStays(false)) _stays[nextCollision++] = index;
        if (b->TakesStays(true)) _stays[nextTrigger++] = index;
        _receivers.push_back({b, b->lifeToken()});
    }
}

}  // namespace engine::detail
