#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to the eased progress that drives
// its value (0 = start value, 1 = end value). Every curve maps 0 to 0; every curve but Flash with
// an even count maps 1 to 1. OutBack overshoots past 1 before settling.
#include <cstdint>

#include "engine/assets/EnumNames.h"

namespace engine::tween {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    // Passes the end by an amount set by the overshoot (1.70158 gives about 10%), then settles.
    OutBack,
    // Swings between start and end `flashes` times: one flash is one leg, so an odd count ends at
    // the end value and an even count ends where it started.
    Flash,
};

struct EaseSettings {
    float overshoot = 1.70158f;  // OutBack only
    int flashes = 1;             // Flash only; below 1 counts as 1
    // Flash only, in [0, 1]: 0 keeps every flash at full strength; higher values fade the
    // flashes towards where they come to rest, 1 fading them out by the end.
    float period = 0.0f;
};

// The eased progress for linear progress `t`, clamped to [0, 1] first.
float Evaluate(Ease ease, float t, const EaseSettings& settings = {});

}  // namespace engine::tween

DF_ENUM_NAMES(engine::tween::Ease, {engine::tween::Ease::Linear, "Linear"},
              {engine::tween::Ease::InQuad, "InQuad"}, {engine::tween::Ease::OutQuad, "OutQuad"},
              {engine::tween::Ease::InOutQuad, "InOutQuad"}, {engine::tween::Ease::InCubic, "InCubic"},
              {engine::tween::Ease::OutCubic, "OutCubic"}, {engine::tween::Ease::InOutCubic, "InOutCubic"},
              {engine::tween::Ease::InQuart, "InQuart"}, {engine::tween::Ease::OutQuart, "OutQuart"},
              {engine::tween::Ease::InOutQuart, "InOutQuart"}, {engine::tween::Ease::InQuint, "InQuint"},
              {engine::tween::Ease::OutQuint, "OutQuint"}, {engine::tween::Ease::InOutQuint, "InOutQuint"},
              {engine::tween::Ease::OutBack, "OutBack"}, {engine::tween::Ease::Flash, "Flash"});
