#pragma once
// The tints of a Selectable's target graphic in each of its states.
#include "engine/assets/ReflectDecl.h"
#include "engine/core/Math.h"

namespace engine {

struct ColorBlock {
    DF_REFLECTED(ColorBlock);

    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Multiplies every state's tint (all four channels).
    float colorMultiplier = 1.0f;
};

}  // namespace engine
