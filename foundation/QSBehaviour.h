#pragma once
// Base of most of the game's components. It gives them:
// - the registry: six class-level slots through which components reach the central objects
//   without searching the scene. Each owner fills its slot on creation (its execution order is
//   negative, so slots are filled before order-0 components are created); the service-root slot
//   is filled by the creation step of any QSBehaviour. Slots are never cleared; a destroyed
//   owner's slot tests false. The running engine keeps them (QSRegistry): a new engine starts
//   with all six empty, and without an engine they read empty.
// - the destruction rule: OnDestroyNotQuitting runs on destruction, except while the app quits;
// - Display and Hide, timed callbacks, screen scale factors, development-only logs, and the
//   on-screen keyboard.
//
// Lifecycle: the creation step is Awake, the quit step OnApplicationQuit and the destruction
// step OnDestroy; QSBehaviour makes them protected. A subclass that overrides Awake calls
// QSBehaviour::Awake() (or its direct base's) first; one that overrides OnDestroy keeps the rule,
// by calling the base or by testing isQuitting itself.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/platform/TouchScreenKeyboard.h"
#include "foundation/QSRegistry.h"

namespace engine {
class Object;
}

class QSBehaviour : public engine::Behaviour {
public:
    DF_REFLECTED(QSBehaviour);

    // False until the app quits; read by the destruction step.
    bool isQuitting = false;

    // The registry.
    static const engine::Ref<Game>& game() { return Slots().GAME; }
    static const engine::Ref<DataManager>& dataManager() { return Slots().DATAMANAGER; }
    static const engine::Ref<ResourcesManager>& resourcesManager() { return Slots().RESOURCESMANAGER; }
    static const engine::Ref<QSManager>& qsManager() { return Slots().QSMANAGER; }
    static const engine::Ref<Player>& player() { return Slots().PLAYER; }
    static const engine::Ref<Cam>& cam() { return Slots().CAM; }

    // Switch this component's whole object (with its children) on or off. Hiding stops the
    // object's timed routines for good; showing does not restart them.
    virtual void Display();
    virtual void Hide();

    // Calls `lambda` once after `delay` seconds of game time (real time when `unscaleTIme`).
    // Never inside this call, even for a delay of 0: the earliest call is in a later frame.
    // The returned handle stops it; so do hiding and destroying this object.
    engine::RoutineHandle InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme = false);
    // Calls `lambda` after `delay`, then every `repeatRate` seconds on the same clock (a rate of
    // 0: once a frame), until stopped by its handle or by hiding or destroying this object.
    engine::RoutineHandle InvokeCallbackRepeating(float delay, float repeatRate, std::function<void()> lambda,
                                                  bool unscaleTIme = false);

    // The screen size relative to the reference portrait resolution 1248 x 2688.
    static float ScreenScaleW();
    static float ScreenScaleH();

    // Written to the engine's log, as they stand, only when IsTestBuild(); silent otherwise.
    static void DebugLog(std::string_view message, const engine::Object* context = nullptr);
    static void DebugLogWarning(std::string_view message, const engine::Object* context = nullptr);
    static void DebugLogError(std::string_view message, const engine::Object* context = nullptr);
    // Anything that can be streamed is turned into text first.
    template <class M>
    requires(!std::is_convertible_v<const M&, std::string_view>) static void DebugLog(
        const M& message, const engine::Object* context = nullptr) {
        if (IsTestBuild()) DebugLog(ToText(message), context);
    }
    template <class M>
    requires(!std::is_convertible_v<const M&, std::string_view>) static void DebugLogWarning(
        const M& message, const engine::Object* context = nullptr) {
        if (IsTestBuild()) DebugLogWarning(ToText(message), context);
    }
    template <class M>
    requires(!std::is_convertible_v<const M&, std::string_view>) static void DebugLogError(
        const M& message, const engine::Object* context = nullptr) {
        if (IsTestBuild()) DebugLogError(ToText(message), context);
    }

    // Development builds (and the editor); false in store builds.
    static bool IsTestBuild();

    // Opens the on-screen keyboard with these settings; when it closes with Done, `action` gets
    // its text (nothing is called on cancel or lost focus). Opening again replaces the action.
    void OpenKeyboard(std::function<void(const std::string&)> action, const std::string& text,
                      engine::TouchScreenKeyboardType keyboardType = engine::TouchScreenKeyboardType::Default,
                      bool autocorrection = true, bool multiline = false, bool secure = false,
                      bool alert = false, const std::string& textPlaceholder = "", int characterLimit = 0);

protected:
    QSBehaviour() = default;

    // Creation step: fills the service-root slot from QSManager::instance when it is empty.
    void Awake() override;
    // Quit step: sets isQuitting.
    void OnApplicationQuit() override;
    // Destruction step: OnDestroyNotQuitting unless isQuitting.
    void OnDestroy() override;
    // Clean-up that must not run while the app shuts down. Empty here.
    virtual void OnDestroyNotQuitting() {}

    // Registry owners store themselves right after the base creation step, replacing the slot.
    static void SetGame(engine::Ref<Game> value) { EngineSlots().GAME = std::move(value); }
    static void SetDataManager(engine::Ref<DataManager> value) {
        EngineSlots().DATAMANAGER = std::move(value);
    }
    static void SetResourcesManager(engine::Ref<ResourcesManager> value) {
        EngineSlots().RESOURCESMANAGER = std::move(value);
    }
    static void SetPlayer(engine::Ref<Player> value) { EngineSlots().PLAYER = std::move(value); }
    static void SetCam(engine::Ref<Cam> value) { EngineSlots().CAM = std::move(value); }

    // Waits while `keyboard` is open, then hands its text to the keyboard action if it closed
    // with Done. Runs its first step at once.
    engine::Routine WaitKeyboardDone(std::shared_ptr<engine::TouchScreenKeyboard> keyboard);

private:
    template <class M>
    static std::string ToText(const M& message) {
        std::ostringstream out;
        out << message;
        return out.str();
    }

    // The running engine's slots, or a registry that stays empty while no engine runs.
    static const QSRegistry& Slots();
    // The running engine's slots, to fill (there is always one while components are created).
    static QSRegistry& EngineSlots();

    std::shared_ptr<engine::TouchScreenKeyboard> _keyboard;
    std::function<void(const std::string&)> _keyboardAction;
};
