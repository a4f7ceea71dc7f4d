#pragma once
// Inside the engine's core: what GameObject, Behaviour, Object and the template loader ask of the
// engine, kept off its public face. Engine names this as its one friend.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"

namespace engine::detail {

struct EngineAccess {
    static GameObject& NewObject(Engine& e, std::string name, Transform* parent, size_t components = 0) {
        return e.NewObject(std::move(name), parent, components);
    }
    // An object of a loaded template, owned by the caller (the asset cache); `owner` is the asset
    // it belongs to (GameObject::owningAsset).
    static std::unique_ptr<GameObject> NewAssetObject(Engine& e, std::string name, Transform* parent,
                                                      Object* owner = nullptr) {
        return e.NewAssetObject(std::move(name), parent, owner);
    }
    static void OnComponentAdded(Engine& e, Behaviour& b) { e.OnComponentAdded(b); }
    static void OnActivationChanged(Engine& e, GameObject& root) { e.OnActivationChanged(root); }
    static void OnEnabledChanged(Engine& e, Behaviour& b) { e.OnEnabledChanged(b); }
    static void Destroy(Engine& e, GameObject& obj, float delay) { e.Destroy(obj, delay); }
    static void Destroy(Engine& e, Component& c, float delay) { e.Destroy(c, delay); }
    static void DestroyImmediate(Engine& e, GameObject& obj) { e.DestroyImmediate(obj); }
    static void DestroyImmediate(Engine& e, Component& c) { e.DestroyImmediate(c); }
    static ObjectPool* Pool(const Engine& e) { return e._objectPool; }
    static RoutineHandle StartRoutine(Engine& e, Behaviour& owner, Routine routine) {
        return e.StartRoutine(owner, std::move(routine));
    }
    static void StopRoutine(Engine& e, RoutineHandle handle) { e.StopRoutine(handle); }
    static void StopRoutines(Engine& e, const Behaviour& owner) { e.StopRoutines(owner); }
    static size_t RoutineCount(const Engine& e, const Behaviour* owner = nullptr) {
        return e.RoutineCount(owner);
    }
};

}  // namespace engine::detail
