/*
 * Handles component ownership, teardown order and the active flags of an object. For scene
 * objects, new behaviours and activation changes are passed to the current engine through
 * EngineAccess. Asset objects skip both, and SetActive walks their subtree itself.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/detail/EngineAccess.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Components go in reverse order; the transform (first) last.
    while (!_components.empty()) _components.pop_back();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return detail::EngineAccess::NewObject(Engine::Current(), std::move(name), parent);
}

// Owner, order, hooks and the list entry are all in place before the engine hears of a behaviour.
void GameObject::AddComponentInternal(std::unique_ptr<Component> c, int order, uint8_t hooks, bool behaviour) {
    c->_gameObject = this;
    c->_executionOrder = order;
    // Taken before the move, which leaves `c` null.
    Component* raw = c.get();
    _components.push_back(std::move(c));
    ++_componentsVersion;
    if (behaviour) {
        auto* b = static_cast<Behaviour*>(raw);
        b->_hooks = hooks;
        if (!_isAsset) detail::EngineAccess::OnComponentAdded(Engine::Current(), *b);
    }
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    _activeSelf = value;
    if (!_isAsset) {
        detail::EngineAccess::OnActivationChanged(Engine::Current(), *this);
        return;
    }
    // Asset objects have no lifecycle: only the flags of the subtree follow.
    auto recompute = [](auto& self, GameObject& o, bool parentActive) -> void {
        o._activeInHierarchy = o._activeSelf && parentActive;
        for (Transform* c : o._transform->children()) self(self, c->gameObject(), o._activeInHierarchy);
    };
    // Under an inactive parent, SetActive(true) changes only _activeSelf: this object and its
    // subtree stay inactive in the hierarchy.
    recompute(recompute, *this, !_transform->parent() || _transform->parent()->gameObject()._activeInHierarchy);
}

}  // namespace engine
