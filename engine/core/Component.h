#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// Per-class execution order: a class declares `static constexpr int EXECUTION_ORDER = n;`
// (inherited by subclasses); classes without one run at 0. Lower orders are created first and
// get their per-frame calls first.
template <class T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::EXECUTION_ORDER; }) {
        return T::EXECUTION_ORDER;
    } else {
        return 0;
    }
}

// Belongs to exactly one GameObject, which owns it.
class Component : public Object {
public:
    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    // The object's name: kinds of things are told apart by it.
    const std::string& name() const;
    int executionOrder() const { return _executionOrder; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* _gameObject = nullptr;
    int _executionOrder = 0;
};

}  // namespace engine
