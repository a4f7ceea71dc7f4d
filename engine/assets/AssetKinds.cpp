/*
 * Finds the names that messages and references show for types, and the component of a template's
 * root that a reference means.
 */
#include "engine/assets/AssetKinds.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/assets/TypeRegistry.h"

namespace engine {

std::string DisplayTypeName(std::type_index type) {
    if (type == typeid(Prefab)) return "template";
    if (const TypeInfo* info = TypeRegistry::Current().Find(type)) return info->name;
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The raw type name is used when demangling fails.
    std::string out = status == 0 && d ? d : type.name();
    std::free(d);
    if (out.starts_with("engine::")) out = out.substr(8);
    return out;
}

Component* FindRootComponent(const Prefab& prefab, std::string_view typeName, bool (*isT)(const Component&)) {
    const TypeInfo* info = nullptr;
    if (!typeName.empty()) {
        // An unknown name gives null and does not fall back to any T.
        info = TypeRegistry::Current().Find(typeName);
        if (!info || info->kind != TypeKind::Component) return nullptr;
    }
    // The first component that passes both tests wins: the named type, if given, and isT.
    for (const auto& c : prefab.root().components()) {
        if (info && !info->cast(c.get())) continue;
        if (isT(*c)) return c.get();
    }
    return nullptr;
}

}  // namespace engine
