#pragma once
// Colours from text: "#RRGGBB" or "#RRGGBBAA" (through engine::ParseHexColor), else one of the
// HTML colour names below, in any letter case.
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// False, leaving `out` as it was, when the text is neither.
bool ParseHtmlColor(std::string_view text, Color& out);

}  // namespace engine
