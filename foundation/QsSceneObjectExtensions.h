#pragma once
// Lookups and creation of children of scene objects.
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

struct QsSceneObjectExtensions {
    // First direct child named `name`; with `assert`, a miss is logged as an error.
    static engine::GameObject* GetChildByName(engine::GameObject& obj, std::string_view name, bool assert = false);
    static engine::GameObject* GetChildByNameStart(engine::GameObject& obj, std::string_view prefix, bool assert = false);
    // Depth first over all descendants (each child's subtree before the next child).
    static engine::GameObject* GetChildByNameRec(engine::GameObject& obj, std::string_view name, bool assert = false);
    // Every descendant named `name`, depth first; a match's subtree is not searched further.
    static std::vector<engine::GameObject*> GetChildrenByNameRec(engine::GameObject& obj, std::string_view name,
                                                                 bool assert = false);

    // A new empty child keeping its world placement.
    static engine::GameObject& AddChild(engine::GameObject& obj, const std::string& name);
    // As above with a new T on it; the child is named after T when `name` is empty.
    template <class T>
    static T* AddChild(engine::GameObject& obj, const std::string& name = "") {
        engine::GameObject& child = AddChild(obj, name.empty() ? ShortTypeName(typeid(T)) : name);
        return child.AddComponent<T>();
    }

    // A new UI-rectangle child at local position 0, scale 1 and size (width, height).
    static engine::GameObject& AddUiRectChild(engine::GameObject& obj, const std::string& name, float width,
                                              float height);
    template <class T>
    static T* AddUiRectChild(engine::GameObject& obj, const std::string& name, float width, float height) {
        return AddUiRectChild(obj, name, width, height).AddComponent<T>();
    }

    // Every renderer of `obj` and its descendants gets `material` in all its slots.
    static void ChangeAllMaterial(engine::GameObject& obj, const std::shared_ptr<engine::Material>& material);
    // The images and texts of `obj` and its descendants: their running tweens are completed and
    // stopped, then their opacity is tweened to `fade` over `time` seconds.
    static void FadeAll(engine::GameObject& obj, float fade, float time);

    // The layer of `obj` and of all its descendants.
    static void SetLayerRec(engine::GameObject& obj, int layer);

    template <class T>
    static T* GetComponentAssert(engine::GameObject& obj) {
        T* c = obj.GetComponent<T>();
        if (!c) LogMissing(obj, ShortTypeName(typeid(T)));
        return c;
    }
    template <class T>
    static T* GetComponentInChildrenAssert(engine::GameObject& obj, bool includeInactive = false) {
        T* c = obj.GetComponentInChildren<T>(includeInactive);
        if (!c) LogMissing(obj, ShortTypeName(typeid(T)));
        return c;
    }
    template <class T>
    static T* GetComponentInParentAssert(engine::GameObject& obj) {
        T* c = obj.GetComponentInParent<T>();
        if (!c) LogMissing(obj, ShortTypeName(typeid(T)));
        return c;
    }

    // "<object> do not have object <name>" as an error in the log.
    static void LogMissing(const engine::GameObject& obj, std::string_view searched);
    // The unqualified class name of a type ("Health" for StatSystem::Health).
    static std::string ShortTypeName(const std::type_info& type);
};
