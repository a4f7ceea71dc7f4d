#pragma once
// Which files can hold an asset of type T, and how a part of a template (its root object, or a
// component of its root) is handed out as a shared_ptr that keeps the template alive.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/assets/Asset.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Scene.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

// The root object or a component type: what a template's root offers.
template <class T>
concept TemplatePart = std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>;

template <class T>
constexpr unsigned AssetKindsOf() {
    if constexpr (std::is_base_of_v<Prefab, T> || TemplatePart<T>)
        return FILE_TEMPLATE;
    else if constexpr (std::is_base_of_v<Scene, T>)
        return FILE_SCENE;
    else if constexpr (std::is_base_of_v<DataAsset, T>)
        return FILE_DATA;
    else if constexpr (std::is_base_of_v<TextAsset, T>)
        return FILE_TEXT;
    else if constexpr (std::is_same_v<Asset, T>)
        return FILE_ANY;
    else
        return FILE_OTHER;
}

template <class T>
bool IsAssetOf(const Asset& a) {
    if constexpr (std::is_same_v<T, Asset>)
        return true;
    else
        return dynamic_cast<const T*>(&a) != nullptr;
}

// The component of registered type `typeName` (any T when empty) on the template's root, or
// the root itself; nullptr when there is none. Shares the template's ownership.
Component* FindRootComponent(const Prefab& prefab, std::string_view typeName, bool (*isT)(const Component&));

template <class T>
requires TemplatePart<T> std::shared_ptr<T> PartOfTemplate(const std::shared_ptr<Prefab>& prefab,
                                                           std::string_view typeName = {}) {
    if (!prefab) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return std::shared_ptr<GameObject>(prefab, &prefab->root());
    } else {
        Component* c = FindRootComponent(
            *prefab, typeName, [](const Component& x) { return dynamic_cast<const T*>(&x) != nullptr; });
        T* t = dynamic_cast<T*>(c);
        return t ? std::shared_ptr<T>(prefab, t) : nullptr;
    }
}

}  // namespace engine
