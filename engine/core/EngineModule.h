#pragma once
// A subsystem that takes part in the frame (physics, tweens, animators, rendering, audio,
// input, web requests, resources). The engine owns one of each kind, made on first use by
// Engine::Module<T>(), and calls the hooks in the frame order below. Hooks are empty by
// default, so a module implements only the phases it needs.
namespace engine {

class EngineModule {
public:
    virtual ~EngineModule() = default;

    // Among modules, lower values run first within each phase.
    virtual int ModuleOrder() const { return 0; }

    virtual void OnPlatformEvents() {}                // 1. input, window, quit
    virtual void OnFixedStepBegin(float dt) {}        // 3. after FixedUpdate: physics-step tweens
    virtual void OnFixedStep(float dt) {}             // 3. sync, step, sync back, contacts
    virtual void OnPointerEvents() {}                 // 4. UI pointer events
    virtual void OnFrameTweens() {}                   // 7. tweens
    virtual void OnAnimate() {}                       // 7. animators
    virtual void OnRender() {}                        // 9. cameras, rendering, audio listener
    virtual void OnEndOfFrame() {}                    // 10. after pending destructions
    virtual void OnQuit() {}                          // before everything is destroyed
};

}  // namespace engine
