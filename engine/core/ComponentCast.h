#pragma once
// dynamic_cast<T*> of a component, learnt once per most-derived class. The engine looks up
// components by type in every frame (GetComponent and friends, the render order), and the C++
// runtime's cast walks the class tree comparing type names with strcmp for every class that does
// not match. Nothing derived from Component uses virtual inheritance, so the offset from a
// component to its T part is the same for every object of one most-derived class. (With a virtual
// base it is not: a class's layout as the base of another, seen while that one is being made,
// differs from its own.) A class that breaks the rule is a programmer error; in a release build
// it is cast the slow way every time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"

namespace engine {

namespace detail {

// Whether the class has a virtual base anywhere above it (false where the C++ runtime does not
// say).
bool HasVirtualBase(const std::type_info& type);

// One per T and thread: most-derived class -> offset of T in it, or NOT_A for none.
class CastTable {
public:
    static constexpr std::ptrdiff_t NOT_A = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t UNKNOWN = PTRDIFF_MAX;

    std::ptrdiff_t Find(const std::type_info* type) const {
        if (_slots.empty()) return UNKNOWN;
        for (size_t i = Hash(type);; i = (i + 1) & (_slots.size() - 1)) {
            if (_slots[i].type == type) return _slots[i].offset;
            if (!_slots[i].type) return UNKNOWN;
        }
    }
    void Learn(const std::type_info* type, std::ptrdiff_t offset) {
        if ((_count + 1) * 2 > _slots.size()) Grow();
        Insert(type, offset);
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    size_t Hash(const std::type_info* type) const {
        return (reinterpret_cast<std::uintptr_t>(type) >> 4) & (_slots.size() - 1);
    }
    void Insert(const std::type_info* type, std::ptrdiff_t offset) {
        size_t i = Hash(type);
        while (_slots[i].type) i = (i + 1) & (_slots.size() - 1);
        _slots[i] = {type, offset};
        ++_count;
    }
    void Grow() {
        std::vector<Slot> old(_slots.empty() ? 32 : _slots.size() * 2);
        old.swap(_slots);
        _count = 0;
        for (const Slot& s : old)
            if (s.type) Insert(s.type, s.offset);
    }
    std::vector<Slot> _slots;
    size_t _count = 0;
};

// Every lookup reads the table. A thread_local of a shared library is found through a call into
// the dynamic loader unless it sits in the block the loader sets aside at start-up (the engine's
// libraries are all loaded then, never opened later), and one with a constructor is also checked
// through its guard, found the same way. So the lookups read a plain pointer there, set once
// per thread to the table that thread owns. (Android opens the app's library after start-up:
// there the ordinary model stays.)
#if defined(__ELF__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
#define DF_STARTUP_TLS [[gnu::tls_model("initial-exec")]]
#else
#define DF_STARTUP_TLS
#endif

template <class T>
CastTable& OwnedCastTableOf() {
    thread_local CastTable table;
    return table;
}

template <class T>
CastTable& CastTableOf() {
    DF_STARTUP_TLS thread_local CastTable* table = nullptr;
    if (!table) table = &OwnedCastTableOf<T>();
    return *table;
}

}  // namespace detail

template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    detail::CastTable& table = detail::CastTableOf<T>();
    const std::type_info* type = &typeid(*c);
    std::ptrdiff_t offset = table.Find(type);
    if (offset == detail::CastTable::UNKNOWN) {
        T* t = dynamic_cast<T*>(c);
        DF_ASSERT(!detail::HasVirtualBase(*type),
                  std::string("ComponentCast: component class with a virtual base: ") + type->name(),
                  return t);
        offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : detail::CastTable::NOT_A;
        table.Learn(type, offset);
        return t;
    }
    return offset == detail::CastTable::NOT_A ? nullptr
                                              : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

}  // namespace engine
