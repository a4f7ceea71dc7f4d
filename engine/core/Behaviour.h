#pragma once
// A component with `enabled` and the lifecycle hooks. Hooks are virtual and empty by default;
// the engine only schedules FixedUpdate, Update and LateUpdate for classes that override them.
#include <cstdint>
#include <vector>

#include "engine/assets/ReflectDecl.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collision2D;
class Collider2D;

class Behaviour : public Component {
public:
    DF_REFLECTED(Behaviour);

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and OnEnable has run.
    bool isActiveAndEnabled() const { return _activeAndEnabled; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionStay2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}

    // Timed routines owned by this behaviour. The routine runs at once up to its first co_await;
    // it is stopped by its handle, by deactivation of this object, or by its destruction.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    bool awoken() const { return _awoken; }
    bool started() const { return _started; }

protected:
    Behaviour() = default;

private:
    friend class Engine;
    friend class GameObject;
    enum Hook : uint8_t { HOOK_FIXED = 1, HOOK_UPDATE = 2, HOOK_LATE = 4 };
    uint8_t _hooks = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _activeAndEnabled = false;
    bool _destroying = false;
    uint64_t _sequence = 0;
};

// Which per-frame hooks T overrides, found at compile time from the member pointers' types.
template <class T>
constexpr uint8_t HooksOf() {
    uint8_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) h |= 1;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) h |= 2;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) h |= 4;
    return h;
}

}  // namespace engine
