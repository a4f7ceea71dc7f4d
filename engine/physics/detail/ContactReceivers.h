#pragma once
// The behaviours of one object that receive contact and trigger callbacks, cached so that a
// step does not search components. The cache checks itself against the object's component
// list once per step (same count, every cached component alive) and by count on every use, and
// rebuilds when a check fails. (A component destroyed at once and another added in the same
// step is seen from the next step on; a destroyed receiver is never called.)
#include <cstdint>
#include <memory>
#include <vector>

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
    void ForEach(GameObject& obj, uint64_t step, F&& fn, Calls calls = Calls::All);
    // Whether `obj` has a receiver of those calls.
    bool Any(GameObject& obj, uint64_t step, Calls calls) {
        Refresh(obj, step);
        return _calls & Bit(calls);
    }

private:
    static uint8_t Bit(Calls calls) { return static_cast<uint8_t>(1u << static_cast<unsigned>(calls)); }
    void Refresh(GameObject& obj, uint64_t step);
    struct Entry {
        Component* component;
        std::shared_ptr<LifeToken> life;
    };
    struct Receiver {
        uint32_t index;  // into _components
        uint8_t calls;   // the Bit of every Calls it takes
    };
    // Sized once per build: a fresh object's first build makes each list once.
    std::vector<Entry> _components;
    std::vector<Receiver> _receivers;
    uint8_t _calls = 0;  // taken by any receiver
    uint64_t _checkedStep = 0;
    bool _built = false;
};

}  // namespace detail
}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine::detail {

template <class F>
void ContactReceivers::ForEach(GameObject& obj, uint64_t step, F&& fn, Calls calls) {
    Refresh(obj, step);
    const uint8_t bit = Bit(calls);
    for (size_t i = 0; i < _receivers.size(); ++i) {
        if (!(_receivers[i].calls & bit)) continue;
        const Entry& e = _components[_receivers[i].index];
        if (!e.life->alive) continue;
        auto* b = static_cast<Behaviour*>(e.component);
        if (b->awoken()) fn(*b);
    }
}

}  // namespace engine::detail
