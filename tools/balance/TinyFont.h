#pragma once
// A 5 x 7 pixel font of digits, capitals and a few signs, for the chart's labels.
#include <string>

#include "Canvas.h"

namespace balance {

// Draws `text` with its top-left corner at (x, y), each font pixel `scale` canvas pixels wide.
// Characters it does not know are drawn as spaces. Returns the width drawn.
float DrawText(art::Canvas& canvas, float x, float y, const std::string& text, float scale,
               const art::Rgba& color);
float TextWidth(const std::string& text, float scale);

}  // namespace balance
