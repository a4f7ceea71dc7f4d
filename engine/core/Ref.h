#pragma once
// Ref<T>: a reference to a scene object or component that knows when its target is gone.
// `if (ref)` is false once the target is destroyed (or was never set); using a dead ref throws
// MissingReference instead of touching freed memory.
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Shared between an object and every ref to it; outlives the object.
struct LifeToken {
    bool alive = true;
};

class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

class Object;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target) {
        if (target) _life = target->lifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _ptr(other.GetUnchecked()), _life(other.lifeToken()) {}

    explicit operator bool() const { return _ptr && _life && _life->alive; }
    bool IsAlive() const { return static_cast<bool>(*this); }

    T* Get() const {
        if (!*this) throw MissingReference(_ptr ? "reference to a destroyed object" : "reference not set");
        return _ptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // The target if alive, else nullptr. Never throws.
    T* TryGet() const { return *this ? _ptr : nullptr; }
    // Inside the engine only: the raw pointer even if the target is dead.
    T* GetUnchecked() const { return _ptr; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return _life; }

    template <class U>
    Ref<U> As() const {
        if (!*this) return {};
        return Ref<U>(dynamic_cast<U*>(_ptr));
    }

    void Reset() {
        _ptr = nullptr;
        _life.reset();
    }

    // Same live target, or both empty or dead (a dead ref counts as none).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        const bool a = static_cast<bool>(*this), b = static_cast<bool>(o);
        if (!a || !b) return a == b;
        return _life == o.lifeToken();
    }
    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator==(const T* p) const { return p ? (*this && _ptr == p) : !*this; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<LifeToken> _life;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.lifeToken().get());
    }
};
