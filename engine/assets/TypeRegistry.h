#pragma once
// Field reflection: each component, data asset and record class lists its serialisable fields
// once, and that one table serves loading, checking and inspection.
//
//   // In the class:               DF_REFLECTED(Tower)
//   // In its .cpp, at file scope:
//   DF_REFLECT(Tower, "Tower") {
//       type.Base<Entity>();
//       type.Field("_floorDegree", &Tower::_floorDegree);
//       type.Property("enabled", &Tower::enabled, &Tower::SetEnabled);
//   }
//   // In its library's list of types (RegisterEngineTypes, RegisterSdkTypes, RegisterSystemTypes):
//   engine::RegisterType<Tower>(registry);
//
// Nothing registers before main: a type whose library list leaves it out is unknown to
// templates, scenes and data assets, and the loader's error names it.
//
// Enums are read and written by name once their names are declared:
//   DF_ENUM_NAMES(Team, {Team::Blue, "Blue"}, {Team::Red, "Red"});
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/LoadContext.h"
#include "engine/assets/ReflectDecl.h"
#include "engine/core/GameObject.h"
#include "engine/core/TransparentStringHash.h"

namespace engine {

using Json = nlohmann::json;

class DataAsset;

enum class TypeKind { Component, DataAsset, Record };

// Receives each asset a field holds (any shared_ptr; its owner identifies the asset).
using AssetRefSink = std::function<void(const std::shared_ptr<const void>& asset)>;

struct FieldInfo {
    std::string name;
    // Read `value` into the field of `self` (a pointer to the declaring class).
    std::function<void(void* self, const Json& value, LoadContext& ctx)> read;
    // The field's value as JSON (refs by path where they can be named, else null).
    std::function<Json(const void* self)> write;
    // Fields that can hold assets (shared_ptr, also inside arrays, maps and records): the asset
    // cache walks them to tell which assets only other cached assets use, and drops them to
    // break reference cycles between assets it releases. Empty for other fields.
    std::function<void(const void* self, const AssetRefSink& sink)> visitAssetRefs;
    std::function<void(void* self)> clearAssetRefs;
};

class TypeInfo {
public:
    std::string name;
    TypeKind kind = TypeKind::Record;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    int executionOrder = 0;
    std::vector<FieldInfo> fields;  // this class's own fields, in declaration order

    // Components: adds a new T to `obj` (without running its lifecycle inside a batch).
    std::function<Component*(GameObject& obj)> addComponent;
    // Data assets: a new, default-constructed T (also as an Object, for code that only knows
    // the engine core).
    std::function<std::shared_ptr<DataAsset>()> createAsset;
    std::function<std::shared_ptr<Object>()> createObject;
    // Components and data assets: the T inside an object, or nullptr when it is not a T.
    std::function<void*(Object* obj)> cast;

    const TypeInfo* base() const;
    // This class's field or an inherited one; `owner` receives the declaring class.
    const FieldInfo* FindField(std::string_view fieldName, const TypeInfo** owner = nullptr) const;
    // Every field, base classes' first.
    std::vector<std::pair<const TypeInfo*, const FieldInfo*>> AllFields() const;
    bool IsA(const TypeInfo& other) const;
};

// Every reflected type, registered by the library lists the program calls at start.
class TypeRegistry {
public:
    static TypeRegistry& Current();
    // A second registration of the same type is ignored; another type under a taken name is a
    // programming error (std::logic_error naming both).
    void Add(std::unique_ptr<TypeInfo> info);
    // Throws std::logic_error naming each registered type whose base class is not registered
    // (its inherited fields would silently be missing).
    void CheckBases() const;
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Of() const {
        return Find(std::type_index(typeid(T)));
    }
    std::vector<const TypeInfo*> All() const;

private:
    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, const TypeInfo*, TransparentStringHash, std::equal_to<>> _byName;
    std::unordered_map<std::type_index, const TypeInfo*> _byType;
};

// The registered name of a type, else a readable C++ name ("template" for Prefab).
std::string DisplayTypeName(std::type_index type);

// FieldCodec<F> reads and writes one field type; see engine/assets/FieldCodecs.h.
template <class F, class Enable = void>
struct FieldCodec {
    static constexpr bool supported = false;
};

// AssetRefs<F>: the assets held by a value of type F (see FieldInfo::visitAssetRefs).
template <class F, class Enable = void>
struct AssetRefs {
    static constexpr bool present = false;
};

template <class T>
struct AssetRefs<std::shared_ptr<T>> {
    static constexpr bool present = true;
    static void Visit(const std::shared_ptr<T>& v, const AssetRefSink& sink) {
        if (v) sink(v);
    }
    static void Clear(std::shared_ptr<T>& v) { v.reset(); }
};

template <class T, class A>
struct AssetRefs<std::vector<T, A>, std::enable_if_t<AssetRefs<T>::present>> {
    static constexpr bool present = true;
    static void Visit(const std::vector<T, A>& v, const AssetRefSink& sink) {
        for (const auto& x : v) AssetRefs<T>::Visit(x, sink);
    }
    static void Clear(std::vector<T, A>& v) {
        for (auto& x : v) AssetRefs<T>::Clear(x);
    }
};

template <class K, class T>
struct AssetRefs<std::map<K, T>, std::enable_if_t<AssetRefs<T>::present>> {
    static constexpr bool present = true;
    static void Visit(const std::map<K, T>& v, const AssetRefSink& sink) {
        for (const auto& [k, x] : v) AssetRefs<T>::Visit(x, sink);
    }
    static void Clear(std::map<K, T>& v) {
        for (auto& [k, x] : v) AssetRefs<T>::Clear(x);
    }
};

// Reflected records are walked through their own table.
void VisitRecordAssetRefs(std::type_index record, const void* self, const AssetRefSink& sink);
void ClearRecordAssetRefs(std::type_index record, void* self);

template <class R>
    struct AssetRefs < R,
    std::enable_if_t < std::is_class_v<R> && !std::is_base_of_v<Object, R> && requires(TypeBuilder<R> & b) {
    R::Reflect(b);
} >> {
    static constexpr bool present = true;
    static void Visit(const R& v, const AssetRefSink& sink) { VisitRecordAssetRefs(typeid(R), &v, sink); }
    static void Clear(R & v) { ClearRecordAssetRefs(typeid(R), &v); }
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        _info.baseType = typeid(B);
        return *this;
    }

    template <class F>
    TypeBuilder& Field(const char* name, F T::*member) {
        static_assert(FieldCodec<F>::supported, "no FieldCodec for this field type");
        FieldInfo f{
            name,
            [member](void* self, const Json& v, LoadContext& ctx) {
                FieldCodec<F>::Read(v, static_cast<T*>(self)->*member, ctx);
            },
            [member](const void* self) { return FieldCodec<F>::Write(static_cast<const T*>(self)->*member); },
            {},
            {}};
        if constexpr (AssetRefs<F>::present) {
            f.visitAssetRefs = [member](const void* self, const AssetRefSink& sink) {
                AssetRefs<F>::Visit(static_cast<const T*>(self)->*member, sink);
            };
            f.clearAssetRefs = [member](void* self) { AssetRefs<F>::Clear(static_cast<T*>(self)->*member); };
        }
        _info.fields.push_back(std::move(f));
        return *this;
    }

    // A field read and written through accessors (for values whose change has effects). The
    // setter also runs on objects of loaded templates (GameObject::isAsset). Object refs
    // ("#path") cannot go through a property: they are resolved after the value is set.
    template <class G, class S>
    TypeBuilder& Property(const char* name, G getter, S setter) {
        using F = std::decay_t<std::invoke_result_t<G, const T&>>;
        static_assert(FieldCodec<F>::supported, "no FieldCodec for this property type");
        FieldInfo f{name,
                    [getter, setter](void* self, const Json& v, LoadContext& ctx) {
                        F value = std::invoke(getter, *static_cast<const T*>(self));
                        const bool outer = ctx.inProperty;
                        ctx.inProperty = true;
                        try {
                            FieldCodec<F>::Read(v, value, ctx);
                        } catch (...) {
                            ctx.inProperty = outer;
                            throw;
                        }
                        ctx.inProperty = outer;
                        std::invoke(setter, *static_cast<T*>(self), value);
                    },
                    [getter](const void* self) {
                        return FieldCodec<F>::Write(std::invoke(getter, *static_cast<const T*>(self)));
                    },
                    {},
                    {}};
        if constexpr (AssetRefs<F>::present) {
            f.visitAssetRefs = [getter](const void* self, const AssetRefSink& sink) {
                AssetRefs<F>::Visit(std::invoke(getter, *static_cast<const T*>(self)), sink);
            };
        }
        _info.fields.push_back(std::move(f));
        return *this;
    }

private:
    TypeInfo& _info;
};

template <class T>
struct TypeRegistrar {
    // Through the class's own DF_REFLECT, which carries its registered name.
    static void RegisterReflected(TypeRegistry& registry) { T::RegisterType(registry); }

    static void Register(TypeRegistry& registry, const char* name) {
        if (registry.Of<T>()) return;
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        if constexpr (std::is_base_of_v<Component, T>) {
            info->kind = TypeKind::Component;
            info->executionOrder = ExecutionOrderOf<T>();
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                info->addComponent = [](GameObject& obj) -> Component* { return obj.AddComponent<T>(); };
            info->cast = [](Object* o) -> void* { return static_cast<void*>(dynamic_cast<T*>(o)); };
        } else if constexpr (std::is_base_of_v<DataAsset, T>) {
            info->kind = TypeKind::DataAsset;
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            {
                info->createAsset = []() -> std::shared_ptr<DataAsset> { return std::make_shared<T>(); };
                info->createObject = []() -> std::shared_ptr<Object> { return std::make_shared<T>(); };
            }
            info->cast = [](Object* o) -> void* { return static_cast<void*>(dynamic_cast<T*>(o)); };
        } else {
            info->kind = TypeKind::Record;
        }
        TypeBuilder<T> builder(*info);
        T::Reflect(builder);
        registry.Add(std::move(info));
    }
};

// Registers a class that declares DF_REFLECTED (a line of a library's list of types).
template <class T>
void RegisterType(TypeRegistry& registry) {
    TypeRegistrar<T>::RegisterReflected(registry);
}

}  // namespace engine

#define DF_REFLECT(Class, Name)                                   \
    void Class::RegisterType(::engine::TypeRegistry& registry) {  \
        ::engine::TypeRegistrar<Class>::Register(registry, Name); \
    }                                                             \
    void Class::Reflect([[maybe_unused]] ::engine::TypeBuilder<Class>& type)
