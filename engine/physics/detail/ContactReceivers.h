#pragma once
// The behaviours of one object that receive contact and trigger callbacks, cached so that a
// step does not search components. The cache is rebuilt when the object's component list has
// changed since (its version); a receiver destroyed since is never called.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/InlineList.h"
#include "engine/core/PooledAllocator.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;

namespace detail {

class ContactReceivers {
public:
    // Everyone, or only the behaviours whose class takes stays of collisions or of triggers
    // (stays come every step for every touching pair).
    enum class Calls : uint8_t { All, CollisionStays, TriggerStays };

    // Calls fn(Behaviour&) for every awoken behaviour of `obj` (enabled or not, so a callback
    // may enable one) except the physics components themselves, in component order. A
    // behaviour destroyed by an earlier call is skipped.
    template <class F>
    void ForEach(GameObject& obj, F&& fn, Calls calls = Calls::All);
    // Whether `obj` has a receiver of trigger stays, or of collision stays.
    bool AnyStays(const GameObject& obj, bool trigger) {
        Refresh(obj);
        return trigger ? _triggerBegin != _stays.size() : _triggerBegin != 0;
    }
    // ForEach(obj, fn, Calls::CollisionStays), inlined into the stay path.
    template <class F>
    void ForEachCollisionStay(GameObject& obj, F& fn) {
        Refresh(obj);
        const uint32_t end = _triggerBegin;
        for (uint32_t i = 0; i < end; ++i) Call(_stays[i], fn);
    }

private:
    void Refresh(const GameObject& obj);
    void Rebuild(const GameObject& obj);
    template <class F>
    void Call(uint32_t i, F& fn);
    struct Receiver {
        Behaviour* behaviour;
        std::shared_ptr<LifeToken> life;
    };
    // Sized once per build, so a fresh object's first build allocates once; the stays of up to
    // four receivers sit in place.
    PooledVector<Receiver> _receivers;
    // The receivers that take stays, listed apart: a step goes through them for every pair.
    // Those of collisions, then those of triggers from _triggerBegin.
    InlineList<uint32_t, 4> _stays;
    uint32_t _triggerBegin = 0;
    uint32_t _version = 0;  // of the object's component list when built
    bool _built = false;
};

}  // namespace detail
}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine::detail {

inline void ContactReceivers::Refresh(const GameObject& obj) {
    if (!_built || obj.componentsVersion() != _version) Rebuild(obj);
}

template <class F>
void ContactReceivers::Call(uint32_t i, F& fn) {
    const Receiver& r = _receivers[i];
    if (r.life->alive && r.behaviour->awoken()) fn(*r.behaviour);
}

template <class F>
void ContactReceivers::ForEach(GameObject& obj, F&& fn, Calls calls) {
    Refresh(obj);
    if (calls == Calls::All) {
        for (size_t i = 0; i < _receivers.size(); ++i) Call(static_cast<uint32_t>(i), fn);
        return;
    }
    const bool collisions = calls == Calls::CollisionStays;
    const size_t end = collisions ? _triggerBegin : _stays.size();
    for (size_t i = collisions ? 0 : _triggerBegin; i < end; ++i) Call(_stays[i], fn);
}

}  // namespace engine::detail
