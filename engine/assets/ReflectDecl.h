#pragma once
// DF_REFLECTED(Class) declares, inside a class, the function that lists its fields and the one
// that registers it. Light on purpose so any header can use it; the table itself is written
// with DF_REFLECT in the .cpp.
namespace engine {
class TypeRegistry;
template <class T>
struct TypeRegistrar;
template <class T>
class TypeBuilder;
}  // namespace engine

#define DF_REFLECTED(Class)                                     \
    friend struct ::engine::TypeRegistrar<Class>;               \
    friend class ::engine::TypeBuilder<Class>;                  \
    static void RegisterType(::engine::TypeRegistry& registry); \
    static void Reflect(::engine::TypeBuilder<Class>& type)
