#pragma once
// A named object in a scene: one Transform and its components in order. Created through
// GameObject::Create or by instantiating a template; owned by the engine.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/PooledAllocator.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

class GameObject final : public Object {
public:
    std::string name;
    int layer = 0;  // 0..31
    std::string tag;

    // A new, active, empty object at the origin (under `parent` when given).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);

    Transform& transform() { return *_transform; }
    const Transform& transform() const { return *_transform; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    // Adds a component; outside a creation batch it is awoken at once when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    // The first component that is a T (derived types included), or nullptr.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    using ComponentList = PooledVector<std::unique_ptr<Component>>;
    const ComponentList& components() const { return _components; }
    // Changes whenever a component is added or removed: caches of the list check it instead.
    uint32_t componentsVersion() const { return _componentsVersion; }
    // Room for `count` components in all, for a builder that knows how many come.
    void ReserveComponents(size_t count) { _components.reserve(count); }

    bool persistent() const { return _persistent; }
    // Objects of a loaded template: kept by the asset cache, never awoken or updated.
    bool isAsset() const { return _isAsset; }
    // The asset (a template) that owns this asset object; nullptr for scene objects.
    Object* owningAsset() const { return _owningAsset; }
    bool pendingDestroy() const { return _pendingDestroy; }

    ~GameObject() override;

private:
    friend class Engine;
    friend class Transform;
    friend class Object;
    explicit GameObject(std::string n);
    void AddComponentInternal(std::unique_ptr<Component> c, int order, uint8_t hooks, bool behaviour);

    Transform* _transform = nullptr;
    ComponentList _components;
    uint32_t _componentsVersion = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _persistent = false;
    bool _isAsset = false;
    Object* _owningAsset = nullptr;
    bool _pendingDestroy = false;
    size_t _index = 0;  // slot in the engine's object table
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    uint8_t hooks = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) hooks = HooksOf<T>();
    AddComponentInternal(std::move(owned), ExecutionOrderOf<T>(), hooks, std::is_base_of_v<Behaviour, T>);
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->children())
        if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !_activeInHierarchy) return out;
    GetComponents(out);
    for (Transform* child : _transform->children()) {
        auto sub = child->gameObject().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

// Component's forwarding helpers.
inline Transform& Component::transform() const { return _gameObject->transform(); }
inline const std::string& Component::name() const { return _gameObject->name; }
template <class T>
T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T>
std::vector<T*> Component::GetComponents() const { return _gameObject->GetComponents<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

}  // namespace engine
