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
    // Calls fn(Behaviour&) for every awoken behaviour of `obj` (enabled or not, so a callback
    // may enable one) except the physics components themselves. A behaviour destroyed by an
    // earlier call is skipped.
    template <class F>
    void ForEach(GameObject& obj, uint64_t step, F&& fn);

private:
    void Refresh(GameObject& obj, uint64_t step);
    struct Entry {
        Component* component;
        std::shared_ptr<LifeToken> life;
    };
    std::vector<Entry> _components;
    std::vector<uint32_t> _receivers;  // indices into _components
    uint64_t _checkedStep = 0;
    bool _built = false;
};

}  // namespace detail
}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine::detail {

template <class F>
void ContactReceivers::ForEach(GameObject& obj, uint64_t step, F&& fn) {
    Refresh(obj, step);
    for (size_t i = 0; i < _receivers.size(); ++i) {
        const Entry& e = _components[_receivers[i]];
        if (!e.life->alive) continue;
        auto* b = static_cast<Behaviour*>(e.component);
        if (b->awoken()) fn(*b);
    }
}

}  // namespace engine::detail
