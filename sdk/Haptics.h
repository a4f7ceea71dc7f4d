#pragma once
// The haptics facility: nine presets. With a game controller attached (and a window, so SDL
// is up) a preset rumbles it through SDL; every preset played is recorded and traced as
// `haptic` {preset, rumbled} either way, so headless runs and tests see them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/EnumNames.h"

typedef struct _SDL_GameController SDL_GameController;

namespace sdk {

// The numbers are the presets' ids.
enum class HapticPreset : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

// A preset as a rumble: motor strengths 0..1 and a duration in milliseconds.
struct RumblePattern {
    float low = 0;
    float high = 0;
    uint32_t milliseconds = 0;
};

class Haptics {
public:
    struct Played {
        HapticPreset preset;
        double realTime;  // seconds since start-up
        bool rumbled;     // a controller rumbled
    };

    // `useControllers` false: never touch SDL (headless runs).
    explicit Haptics(bool useControllers);
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // Plays a preset now. Needs a current engine only for the time it records.
    void Play(HapticPreset preset);

    static RumblePattern PatternOf(HapticPreset preset);
    static std::string NameOf(HapticPreset preset);

    const std::vector<Played>& played() const { return _played; }
    size_t Count(HapticPreset preset) const;
    void ClearPlayed() { _played.clear(); }
    bool controllerAttached();

private:
    // The attached controller, opened (or reopened after a detach) on demand.
    SDL_GameController* Controller();

    bool _useControllers;
    bool _sdlStarted = false;
    SDL_GameController* _controller = nullptr;
    std::vector<Played> _played;
};

}  // namespace sdk

DF_ENUM_NAMES(sdk::HapticPreset, {sdk::HapticPreset::Selection, "Selection"},
              {sdk::HapticPreset::Success, "Success"}, {sdk::HapticPreset::Warning, "Warning"},
              {sdk::HapticPreset::Failure, "Failure"}, {sdk::HapticPreset::LightImpact, "LightImpact"},
              {sdk::HapticPreset::MediumImpact, "MediumImpact"},
              {sdk::HapticPreset::HeavyImpact, "HeavyImpact"},
              {sdk::HapticPreset::RigidImpact, "RigidImpact"}, {sdk::HapticPreset::SoftImpact, "SoftImpact"});
