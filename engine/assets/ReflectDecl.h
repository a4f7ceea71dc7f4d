#pragma once
// DF_REFLECTED(Class) declares, inside a class, the function that lists its fields. Light on
// purpose so any header can use it; the table itself is written with DF_REFLECT in the .cpp.
namespace engine {
template <class T>
struct TypeRegistrar;
template <class T>
class TypeBuilder;
}  // namespace engine

#define DF_REFLECTED(Class)                        \
    friend struct ::engine::TypeRegistrar<Class>;  \
    friend class ::engine::TypeBuilder<Class>;     \
    static void Reflect(::engine::TypeBuilder<Class>& type)
