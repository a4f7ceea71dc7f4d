#pragma once
#include <string>

namespace art {

// Sizes of the program's icon, in pixels a side.
constexpr int ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256, 512};

// Draws the program's icon at every size of ICON_SIZES into `root` as the desktop's icon theme
// lays them out: root/NxN/apps/dropfort.png. Returns the count written.
int DrawIcons(const std::string& root);

}  // namespace art
