#pragma once
#include <string>

namespace art {

// Draws the menus' and HUD's own art into `root`/UI/Menus, each picture at the exact size the
// game scene shows it at the reference resolution (1248 x 2688), so that outlines and corners
// keep their width: the logo, wide and round buttons with their icons, the level badge, the
// next-ball card and the win and lose cards. Returns the count written.
int DrawUiArt(const std::string& root);

// Draws each team's tower front (the face that hides the pile once the doors open) into
// `root`/Sprites/Tower/<team>/Front.png. Returns the count written.
int DrawTowerFronts(const std::string& root);

}  // namespace art
