#pragma once
#include <string>

namespace art {

// Draws the service panels' own art into `root`/UI/Panels: their cards at the exact size the
// panels show them (so corners stay round and crisp) and a disc for badges. Returns the count
// written.
int DrawPanelArt(const std::string& root);

}  // namespace art
