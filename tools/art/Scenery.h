#pragma once
#include <string>

namespace art {

// Draws the levels' decoration beyond the basic scenery (pines, bushes, rocks, far mountains,
// sun and moon) into `root`/Sprites/Env/. Drawn in white and light greys where a level tints
// them (snow, dusk, night). Returns the count written.
int DrawScenery(const std::string& root);

}  // namespace art
