#pragma once
// FieldCodecs for references (included by Reflect.h):
// - Ref<T> (T = GameObject, Transform or a component type): "#path" names an object of the same
//   file by its path of names from the file's root ("#" is the root), "#path:Type" a component of
//   that registered type on it. A component field given a bare "#path" takes that object's
//   first T. Resolved once the whole file is built, before anything is awoken; null clears it.
// - std::shared_ptr<T> (T an asset kind, GameObject or a component type): "@path" names an asset
//   by its resource path without extension; for GameObject the template's root, for a
//   component type the first T on the template's root, or "@path:Type" the component of that
//   registered type there. Component and root pointers share the template's ownership.
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetKinds.h"
#include "engine/assets/FieldCodecs.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {

// Splits "path:Type" at the colon (views into `text`).
inline std::pair<std::string_view, std::string_view> SplitTyped(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return {text, {}};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

template <class T>
T* RefTarget(Object* o) {
    auto* obj = dynamic_cast<GameObject*>(o);
    if constexpr (std::is_same_v<T, GameObject>) {
        if (obj) return obj;
        auto* c = dynamic_cast<Component*>(o);
        return c ? &c->gameObject() : nullptr;
    } else if constexpr (std::is_same_v<T, Transform>) {
        if (obj) return &obj->transform();
        auto* c = dynamic_cast<Component*>(o);
        return c ? &c->transform() : nullptr;
    } else {
        if (obj) return obj->GetComponent<T>();
        return dynamic_cast<T*>(o);
    }
}

// "#A/B" or "#A/B:Type" of a live object, relative to its root; null when it has none.
Json WriteObjectRef(const Object* target);
// "@path" or "@path:Type" of an asset or of a part of a template; null when it has none.
Json WriteAssetRef(const Object* target);

}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>,
                  std::enable_if_t<std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>>> {
    static constexpr bool supported = true;
    static void Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.Reset();
            return;
        }
        if (!j.is_string() || j.get_ref<const std::string&>().empty() ||
            j.get_ref<const std::string&>()[0] != '#')
            throw FieldError("expected a reference \"#path\" or \"#path:Type\"");
        auto [path, type] = detail::SplitTyped(std::string_view(j.get_ref<const std::string&>()).substr(1));
        Ref<T>* field = &v;
        ctx.DeferRef(path, type, &typeid(T), [field](Object* target) {
            T* t = detail::RefTarget<T>(target);
            if (!t) return false;
            *field = Ref<T>(t);
            return true;
        });
    }
    static Json Write(const Ref<T>& v) { return detail::WriteObjectRef(v.TryGet()); }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T> || TemplatePart<T>>> {
    static constexpr bool supported = true;
    static void Read(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string() || j.get_ref<const std::string&>().size() < 2 ||
            j.get_ref<const std::string&>()[0] != '@')
            throw FieldError(TemplatePart<T> ? "expected an asset \"@path\" or \"@path:Type\""
                                             : "expected an asset \"@path\"");
        auto [path, type] = detail::SplitTyped(std::string_view(j.get_ref<const std::string&>()).substr(1));
        if constexpr (std::is_base_of_v<Asset, T>) {
            if (!type.empty())
                throw FieldError("\":" + std::string(type) + "\" names a component, but the field holds a " +
                                 DisplayTypeName(typeid(T)));
            v = std::static_pointer_cast<T>(
                LoadContext::FindAsset(path, AssetKindsOf<T>(), &IsAssetOf<T>, typeid(T)));
        } else {
            auto prefab = std::static_pointer_cast<Prefab>(
                LoadContext::FindAsset(path, FILE_TEMPLATE, &IsAssetOf<Prefab>, typeid(Prefab)));
            auto part = PartOfTemplate<T>(prefab, type);
            if (!part)
                throw FieldError("no " + (type.empty() ? DisplayTypeName(typeid(T)) : std::string(type)) +
                                 " on the root of template \"" + std::string(path) + "\"");
            v = std::move(part);
        }
    }
    static Json Write(const std::shared_ptr<T>& v) { return detail::WriteAssetRef(v.get()); }
};

}  // namespace engine
