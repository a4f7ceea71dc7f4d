/*
 * Gives game components shared helpers: delayed and repeated callbacks, showing and hiding, screen
 * ratios, logging limited to test builds, and keyboard input. The timed and keyboard helpers start
 * coroutines on this component. Shared references live in a registry that belongs to the current
 * engine, and Awake fills in its manager slot. The quit flag set by OnApplicationQuit decides
 * whether OnDestroy calls its hook.
 */
#include "foundation/QSBehaviour.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "services/QSManager.h"

DF_REFLECT(QSBehaviour, "QSBehaviour") { type.Base<engine::Behaviour>(); }

namespace {

// The parameters are taken by value because the coroutine resumes after its caller has returned;
// references could dangle by then.
engine::Routine CallAfter(float delay, std::function<void()> lambda, bool realTime) {
    if (realTime)
        co_await engine::RealSeconds(delay);
    else
        co_await engine::Seconds(delay);
    lambda();
}

// With delay 2 and repeatRate 0.5 the calls come at about 2, 2.5 and 3 seconds. The loop has no
// end of its own, so it runs until the coroutine is stopped or the lambda throws.
engine::Routine CallRepeating(float delay, float repeatRate, std::function<void()> lambda, bool realTime) {
    if (realTime)
        co_await engine::RealSeconds(delay);
    else
        co_await engine::Seconds(delay);
    for (;;) {
        lambda();
        if (realTime)
            co_await engine::RealSeconds(repeatRate);
        else
            co_await engine::Seconds(repeatRate);
    }
}

}  // namespace

// Without an engine, readers get one shared empty registry instead of an error; EngineSlots needs
// a current engine.
const QSRegistry& QSBehaviour::Slots() {
    static const QSRegistry none;
    return engine::Engine::HasCurrent() ? EngineSlots() : none;
}

QSRegistry& QSBehaviour::EngineSlots() { return engine::Engine::Current().Module<QSRegistry>(); }

void QSBehaviour::Awake() {
    QSRegistry& slots = EngineSlots();
    // Fills the slot only while it is empty, so later components keep the manager already there.
    if (!slots.QSMANAGER) slots.QSMANAGER = QSManager::instance;
}

void QSBehaviour::OnApplicationQuit() { isQuitting = true; }

void QSBehaviour::OnDestroy() {
    // The hook is skipped when quitting, provided the quit callback reached this component before
    // its destruction.
    if (!isQuitting) OnDestroyNotQuitting();
}

void QSBehaviour::Display() { gameObject().SetActive(true); }

void QSBehaviour::Hide() { gameObject().SetActive(false); }

engine::RoutineHandle QSBehaviour::InvokeCallback(float delay, std::function<void()> lambda,
                                                  bool unscaleTIme) {
    return StartCoroutine(CallAfter(delay, std::move(lambda), unscaleTIme));
}

engine::RoutineHandle QSBehaviour::InvokeCallbackRepeating(float delay, float repeatRate,
                                                           std::function<void()> lambda, bool unscaleTIme) {
    return StartCoroutine(CallRepeating(delay, repeatRate, std::move(lambda), unscaleTIme));
}

// Gives 1 at the reference width and 0.5 at half of it; the casts keep the fraction.
float QSBehaviour::ScreenScaleW() {
    return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::REFERENCE_WIDTH);
}

float QSBehaviour::ScreenScaleH() {
    return static_cast<float>(engine::Screen::height()) /
           static_cast<float>(engine::Screen::REFERENCE_HEIGHT);
}

void QSBehaviour::DebugLog(std::string_view message, const engine::Object* context) {
    if (IsTestBuild()) engine::Log::Info(message, context);
}

void QSBehaviour::DebugLogWarning(std::string_view message, const engine::Object* context) {
    if (IsTestBuild()) engine::Log::Warning(message, context);
}

void QSBehaviour::DebugLogError(std::string_view message, const engine::Object* context) {
    if (IsTestBuild()) engine::Log::Error(message, context);
}

bool QSBehaviour::IsTestBuild() { return QSManager::IsTestBuild(); }

void QSBehaviour::OpenKeyboard(std::function<void(const std::string&)> action, const std::string& text,
                               engine::TouchScreenKeyboardType keyboardType, bool autocorrection,
                               bool multiline, bool secure, bool alert, const std::string& textPlaceholder,
                               int characterLimit) {
    // There is one action slot per component, so a new call replaces the action of an earlier one.
    // It is stored before the wait starts, since the wait reads it from here.
    _keyboardAction = std::move(action);
    _keyboard = engine::TouchScreenKeyboard::Open(text, keyboardType, autocorrection, multiline, secure,
                                                  alert, textPlaceholder, characterLimit);
    // When no keyboard opens, no wait starts and the action is not run.
    if (_keyboard) StartCoroutine(WaitKeyboardDone(_keyboard));
}

engine::Routine QSBehaviour::WaitKeyboardDone(std::shared_ptr<engine::TouchScreenKeyboard> keyboard) {
    // Waits on the keyboard it was started for: a keyboard opened later (which closes this one
    // as lost focus) has its own wait, so the action runs once.
    while (keyboard->active()) co_await engine::NextFrame();
    // Any ending other than Done drops the input silently. The second test matters because calling
    // an empty std::function throws.
    if (keyboard->status() == engine::TouchScreenKeyboard::Status::Done && _keyboardAction)
        _keyboardAction(keyboard->text());
}
