#pragma once
// Lettering for art that carries words of its own (the game's logo): TrueType glyphs from the
// system's DejaVu fonts rasterised into coverage masks that a Canvas stamps in any colour.
#include <string>
#include <vector>

namespace art {

struct Mask {
    int width = 0, height = 0;
    std::vector<float> coverage;  // 0..1, row by row
};

constexpr const char* BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// `text` at `pointSize`, grown by `outline` pixels on every side when it is above 0 (the mask of
// an outline drawn under the plain glyphs, which then sit `outline` pixels in). Empty on failure
// (logged).
Mask Lettering(const std::string& text, int pointSize, int outline, const char* fontPath = BOLD_FONT);

}  // namespace art
