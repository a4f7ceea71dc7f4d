#pragma once
// Breaks a text into lines for drawing and measuring: at '\n' always, and at spaces to fit a
// width when wrapping. A word wider than the width stays whole on its own line.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;

struct TextLine {
    uint32_t offset = 0, length = 0;  // bytes of the text
    float width = 0;                  // pixels
};

// Fills `lines` (cleared first). Returns the size of the block: widest line × lines × line height.
Vector2 LayoutText(const Font& font, int pointSize, std::string_view text, float maxWidth, bool wrap,
                   std::vector<TextLine>& lines);

}  // namespace engine
