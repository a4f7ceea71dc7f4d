#pragma once
// The behaviours of one object that receive contact and trigger callbacks, cached so that a
// step does not search components. The cache is rebuilt when the object's component list has
// changed since (its version); a receiver destroyed since is never called.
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
    void ForEach(GameObject& obj, F&& fn, Calls calls = Calls::All);
    // Whether `obj` has a receiver of those calls.
    bool Any(const GameObject& obj, Calls calls) {
        Refresh(obj);
        return _calls & Bit(calls);
    }

private:
    static uint8_t Bit(Calls calls) { return static_cast<uint8_t>(1u << static_cast<unsigned>(calls)); }
    void Refresh(const GameObject& obj);
    void Rebuild(const GameObject& obj);
    struct Receiver {
        Behaviour* behaviour;
        std::shared_ptr<LifeToken> life;
        uint8_t calls;  // the Bit of every Calls it takes
    };
    std::vector<Receiver> _receivers;
    uint32_t _version = 0;  // of the object's component list when built
    uint8_t _calls = 0;     // taken by any receiver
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
void ContactReceivers::ForEach(GameObject& obj, F&& fn, Calls calls) {
    Refresh(obj);
    const uint8_t bit = Bit(calls);
    for (size_t i = 0; i < _receivers.size(); ++i) {
        const Receiver& r = _receivers[i];
        if (!(r.calls & bit) || !r.life->alive) continue;
        if (r.behaviour->awoken()) fn(*r.behaviour);
    }
}

}  // namespace engine::detail
