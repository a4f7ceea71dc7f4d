#pragma once
#include <string>

#include "Canvas.h"

namespace art {

// A panel card `w` x `h` pixels: dark rim, cream body, a title band `header` pixels high in
// `band` (the panels' orange by default) and a soft shadow under it, in the game's cartoon style.
Canvas Card(int w, int h, float header, const Rgba& band = Hex("#FFB347"));

// Draws the service panels' own art into `root`/UI/Panels: their cards at the exact size the
// panels show them (so corners stay round and crisp) and a disc for badges. Returns the count
// written.
int DrawPanelArt(const std::string& root);

}  // namespace art
