#pragma once
// Base of everything that lives in a scene or in the asset cache: carries the life token that
// Ref<T> watches, and the static helpers for destruction and persistence.
#include <cstddef>
#include <memory>
#include <new>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Component;

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();
    // From the current engine's pool (see ObjectPool).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(p, align);
    }

    const std::shared_ptr<LifeToken>& lifeToken() const { return _life; }
    bool IsAlive() const { return _life->alive; }

    // Destruction takes effect at the end of the frame (after `delay` seconds of game time when
    // given). A dead or empty ref is ignored.
    static void Destroy(const Ref<GameObject>& obj, float delay = 0.0f);
    static void Destroy(const Ref<Component>& component, float delay = 0.0f);
    static void Destroy(GameObject& obj, float delay = 0.0f);
    static void Destroy(Component& c, float delay = 0.0f);
    // Destroys now, with the same callbacks. For the few places that cannot wait.
    static void DestroyImmediate(const Ref<GameObject>& obj);
    static void DestroyImmediate(const Ref<Component>& component);
    // The object's root survives scene loads.
    static void DontDestroyOnLoad(GameObject& obj);

protected:
    friend class Engine;
    void MarkDead() { _life->alive = false; }

private:
    std::shared_ptr<LifeToken> _life;
};

}  // namespace engine
