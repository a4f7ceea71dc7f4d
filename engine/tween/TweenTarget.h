#pragma once
// The key by which tweens are found again (Kill, IsTweening): the address of the object a tween
// acts on, or an id given with Tween::SetId. An object is keyed by its most-derived address, so
// a UI image is one target whether it was tweened as an IColored or as an IFillable.
#include <type_traits>

#include "engine/core/Ref.h"

namespace engine::tween {

struct TweenTarget {
    const void* key = nullptr;

    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    // An opaque id (any address the caller chooses).
    TweenTarget(const void* id) : key(id) {}
    template <class T>
    requires(!std::is_void_v<T>) TweenTarget(const T* object) : key(MostDerived(object)) {}
    template <class T>
    requires(!std::is_pointer_v<T> && !std::is_same_v<T, TweenTarget>) TweenTarget(const T& object)
        : key(MostDerived(&object)) {}
    // A destroyed or empty ref names no target.
    template <class T>
    TweenTarget(const Ref<T>& ref) : key(MostDerived(ref.TryGet())) {}

    explicit operator bool() const { return key != nullptr; }
    bool operator==(const TweenTarget&) const = default;

private:
    template <class T>
    static const void* MostDerived(const T* p) {
        if constexpr (std::is_polymorphic_v<T> && !std::is_final_v<T>) {
            return p ? dynamic_cast<const void*>(p) : nullptr;
        } else {
            return p;
        }
    }
};

}  // namespace engine::tween
