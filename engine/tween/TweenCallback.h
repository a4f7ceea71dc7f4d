#pragma once
// A tween's completion callback: a void() callable kept in place up to CAPACITY bytes.
// std::function keeps 16 bytes in place, less than a lambda holding one Ref (24), so delayed
// calls that check their objects would reach the heap each time; larger callables still go
// there. Move-only; an empty std::function or a null function pointer makes an empty one.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::tween {

class TweenCallback {
public:
    static constexpr size_t CAPACITY = 48;  // two Refs

    TweenCallback() = default;
    TweenCallback(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TweenCallback> && std::is_invocable_r_v<void, std::decay_t<F>&>)
        TweenCallback(F&& f) {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_constructible_v<bool, const Fn&>)
            if (!static_cast<bool>(f)) return;
        if constexpr (sizeof(Fn) <= CAPACITY && alignof(Fn) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<Fn>) {
            ::new (static_cast<void*>(_storage)) Fn(std::forward<F>(f));
            _ops = &InPlace<Fn>::OPS;
        } else {
            *reinterpret_cast<Fn**>(_storage) = new Fn(std::forward<F>(f));
            _ops = &OnHeap<Fn>::OPS;
        }
    }
    TweenCallback(TweenCallback&& other) noexcept { Take(other); }
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    void operator()() { _ops->call(_storage); }

private:
    struct Ops {
        void (*call)(void* storage);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
        void (*destroy)(void* storage) noexcept;
    };
    template <class Fn>
    struct InPlace {
        static constexpr Ops OPS = {[](void* s) { (*static_cast<Fn*>(s))(); },
                                    [](void* from, void* to) noexcept {
                                        ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
                                        static_cast<Fn*>(from)->~Fn();
                                    },
                                    [](void* s) noexcept { static_cast<Fn*>(s)->~Fn(); }};
    };
    template <class Fn>
    struct OnHeap {
        static constexpr Ops OPS = {
            [](void* s) { (**static_cast<Fn**>(s))(); },
            [](void* from, void* to) noexcept { *static_cast<Fn**>(to) = *static_cast<Fn**>(from); },
            [](void* s) noexcept { delete *static_cast<Fn**>(s); }};
    };

    void Take(TweenCallback& other) noexcept {
        if (!other._ops) return;
        other._ops->move(other._storage, _storage);
        _ops = other._ops;
        other._ops = nullptr;
    }
    void Reset() noexcept {
        if (_ops) _ops->destroy(_storage);
        _ops = nullptr;
    }

    alignas(std::max_align_t) unsigned char _storage[CAPACITY];
    const Ops* _ops = nullptr;
};

}  // namespace engine::tween
