#pragma once
// The destructions asked for during a frame, owned by the engine, which takes them at the end
// of the frame in rounds (the callbacks of one round may ask for more) and tears them down.
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Object;
class GameObject;
class Component;

class DestructionQueue {
public:
    // A delayed destruction whose time has come.
    struct Due {
        Ref<Object> target;
        bool isObject;
    };

    // For this frame's end. The engine marks an object pending first, so it is queued once.
    void Add(GameObject& obj) { _objects.emplace_back(&obj); }
    void Add(Component& c) { _components.emplace_back(&c); }
    // For the first frame's end at which game time has reached `due`.
    void AddDelayed(Object& target, bool isObject, double due) {
        _delayed.push_back({Ref<Object>(&target), isObject, due});
    }

    bool HasPending() const { return !_objects.empty() || !_components.empty(); }
    // Takes what is pending now into `out` (emptied first; the queue keeps out's storage for
    // later asks, which wait for the next round).
    void TakeComponents(std::vector<Ref<Component>>& out);
    void TakeObjects(std::vector<Ref<GameObject>>& out);
    // Puts into `out` (emptied first) the delayed destructions due by game time `now`, in the
    // order they were asked for; those whose target is already gone are dropped.
    void TakeDue(double now, std::vector<Due>& out);

    void Clear();
    // Room for `count` objects and as many components before the lists grow.
    void Reserve(size_t count) {
        _objects.reserve(count);
        _components.reserve(count);
    }

private:
    struct Delayed {
        Ref<Object> target;
        bool isObject;
        double due;
    };

    std::vector<Ref<GameObject>> _objects;
    std::vector<Ref<Component>> _components;
    std::vector<Delayed> _delayed;
};

}  // namespace engine
