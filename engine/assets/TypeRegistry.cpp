/*
 * Keeps one table of reflected types, looked up by name or by C++ type, and answers questions
 * about a type's fields by walking its base classes. A type stores its base only as a type_index,
 * and each step of a walk looks that up in the registry, so bases may be registered after the
 * types derived from them. The record functions at the end use the same walk to reach assets held
 * inside records.
 */
#include "engine/assets/TypeRegistry.h"

#include <stdexcept>
namespace engine {

TypeRegistry& TypeRegistry::Current() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    // Tested before the name, so repeating a type is harmless even under a different name; the new
    // info is simply dropped.
    if (_byType.contains(info->type)) return;
    if (auto taken = _byName.find(info->name); taken != _byName.end())
        throw std::logic_error("the type name \"" + info->name + "\" of " + DisplayTypeName(info->type) +
                               " is already registered for " + DisplayTypeName(taken->second->type));
    // The maps hold plain pointers into `_types`; they survive its growth because only the
    // unique_ptrs move.
    const TypeInfo* raw = info.get();
    _byName[raw->name] = raw;
    _byType[raw->type] = raw;
    _types.push_back(std::move(info));
}

void TypeRegistry::CheckBases() const {
    std::string missing;
    for (const auto& t : _types)
        if (t->baseType != std::type_index(typeid(void)) && !_byType.contains(t->baseType))
            missing += (missing.empty() ? "" : "; ") + t->name + "'s base " + DisplayTypeName(t->baseType);
    if (!missing.empty()) throw std::logic_error("reflected types not registered: " + missing);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : _types) out.push_back(t.get());
    return out;
}

const TypeInfo* TypeInfo::base() const {
    // void marks a type without a base. An unregistered base also gives nullptr, which ends a walk
    // early; CheckBases tells the two apart.
    if (baseType == std::type_index(typeid(void))) return nullptr;
    return TypeRegistry::Current().Find(baseType);
}

// The most derived class wins when a name repeats along the chain. `owner` is left untouched when
// nothing is found.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base()) {
        for (const auto& f : t->fields) {
            if (f.name == fieldName) {
                if (owner) *owner = t;
                return &f;
            }
        }
    }
    return nullptr;
}

std::vector<std::pair<const TypeInfo*, const FieldInfo*>> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base()) chain.push_back(t);
    std::vector<std::pair<const TypeInfo*, const FieldInfo*>> out;
    // The chain runs from derived to base, so it is read backwards: Tower, Entity yields Entity's
    // fields, then Tower's.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.emplace_back(*it, &f);
    return out;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == &other) return true;
    return false;
}

}  // namespace engine

namespace engine {

void VisitRecordAssetRefs(std::type_index record, const void* self, const AssetRefSink& sink) {
    const TypeInfo* t = TypeRegistry::Current().Find(record);
    // An unregistered record is skipped silently.
    if (!t) return;
    for (const auto& [owner, f] : t->AllFields())
        if (f->visitAssetRefs) f->visitAssetRefs(self, sink);
}

// Fields without assets leave the function empty, and calling an empty std::function would throw,
// hence the test.
void ClearRecordAssetRefs(std::type_index record, void* self) {
    const TypeInfo* t = TypeRegistry::Current().Find(record);
    if (!t) return;
    for (const auto& [owner, f] : t->AllFields())
        if (f->clearAssetRefs) f->clearAssetRefs(self);
}

}  // namespace engine
