/*
 * Rebuilds an object's cached list of callback receivers together with the index list of those
 * that take stays. The first pass over the components collects and counts, so the second can fill
 * _stays at its final size. The entries of _stays are positions in _receivers, so neither list can
 * be rebuilt alone.
 */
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
    // Room for every component at the first receiver, so that the list is allocated once; the
    // stays are placed from the receivers then.
    uint32_t collisionStays = 0, triggerStays = 0;
    for (const auto& c : obj.components()) {
        auto* b = ComponentCast<Behaviour>(c.get());
        if (!IsReceiver(b, c.get())) continue;
        if (b->TakesStays(false)) ++collisionStays;
        if (b->TakesStays(true)) ++triggerStays;
        if (_receivers.capacity() == 0) _receivers.reserve(obj.components().size());
        _receivers.push_back({b, b->lifeToken()});
    }
    _stays.resize(collisionStays + triggerStays);
    // With receivers 0 (collision stays), 1 (both) and 2 (trigger stays), the counts are 2 and 2,
    // _triggerBegin is 2 and _stays becomes 0, 1, 1, 2.
    _triggerBegin = collisionStays;
    if (_stays.empty()) return;
    uint32_t nextCollision = 0, nextTrigger = collisionStays;
    for (uint32_t i = 0; i < _receivers.size(); ++i) {
        const Behaviour& b = *_receivers[i].behaviour;
        if (b.TakesStays(false)) _stays[nextCollision++] = i;
        if (b.TakesStays(true)) _stays[nextTrigger++] = i;
    }
}

}  // namespace engine::detail
