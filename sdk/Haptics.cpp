/*
 * Plays a preset by looking up its rumble pattern, sending it to the first usable game controller
 * and recording the outcome, whether or not a motor ran. SDL is started and a controller opened
 * only when Controller() is first asked, and each later call checks that the controller is still
 * attached.
 */
#include "sdk/Haptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace sdk {

namespace {
// Scales 0..1 to SDL's 16-bit range: 0.25 gives 16383 and 1 gives 65535. The clamp comes first
// because a float outside the range of uint16_t has no defined conversion.
uint16_t Motor(float strength) { return static_cast<uint16_t>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF); }
}  // namespace

Haptics::Haptics(bool useControllers) : _useControllers(useControllers) {}

// The controller is closed while its subsystem still runs, and the subsystem is released only if
// this object started it.
Haptics::~Haptics() {
    if (_controller) SDL_GameControllerClose(_controller);
    if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

RumblePattern Haptics::PatternOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return {0.0f, 0.25f, 15};
        case HapticPreset::Success:
            return {0.3f, 0.6f, 120};
        case HapticPreset::Warning:
            return {0.5f, 0.5f, 180};
        case HapticPreset::Failure:
            return {0.8f, 0.4f, 260};
        case HapticPreset::LightImpact:
            return {0.2f, 0.3f, 25};
        case HapticPreset::MediumImpact:
            return {0.45f, 0.5f, 40};
        case HapticPreset::HeavyImpact:
            return {0.8f, 0.7f, 60};
        case HapticPreset::RigidImpact:
            return {0.3f, 0.9f, 20};
        case HapticPreset::SoftImpact:
            return {0.5f, 0.1f, 50};
    }
    // Reached only by a number outside the enum; both strengths and the duration are then zero.
    return {};
}

std::string Haptics::NameOf(HapticPreset preset) { return std::string(engine::EnumToString(preset)); }

SDL_GameController* Haptics::Controller() {
    if (!_useControllers) return nullptr;
    if (!_sdlStarted) {
        _sdlStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!_sdlStarted) {
            engine::Log::Warning(std::string("haptics: no game controller support (") + SDL_GetError() + ")");
            // Gives up for the life of this object, so the warning comes once and Play does not
            // retry the start each time.
            _useControllers = false;
            return nullptr;
        }
    }
    if (_controller && SDL_GameControllerGetAttached(_controller)) return _controller;
    // The handle of an unplugged controller must be closed before another is searched for, or it
    // would leak when overwritten.
    if (_controller) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    // Refreshes SDL's view of the controllers before the scan, without waiting for an event loop
    // to do it.
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        _controller = SDL_GameControllerOpen(i);
        if (_controller) break;
    }
    return _controller;
}

bool Haptics::controllerAttached() { return Controller() != nullptr; }

void Haptics::Play(HapticPreset preset) {
    bool rumbled = false;
    if (SDL_GameController* c = Controller()) {
        const RumblePattern p = PatternOf(preset);
        // SDL returns 0 on success, so a controller that cannot rumble is recorded as false.
        rumbled = SDL_GameControllerRumble(c, Motor(p.low), Motor(p.high), p.milliseconds) == 0;
    }
    const double now = engine::Engine::HasCurrent() ? engine::Engine::Current().realtimeSinceStartup() : 0.0;
    _played.push_back(Played{preset, now, rumbled});
    if (engine::Trace::enabled())
        engine::Trace::Write("haptic", {{"preset", NameOf(preset)}, {"rumbled", rumbled}});
}

// Counts since the last ClearPlayed, including presets that rumbled nothing.
size_t Haptics::Count(HapticPreset preset) const {
    return static_cast<size_t>(
        std::count_if(_played.begin(), _played.end(), [&](const Played& p) { return p.preset == preset; }));
}

}  // namespace sdk
