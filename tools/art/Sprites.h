#pragma once
#include <string>

namespace art {

// Draws every sprite of the game into `root` (the resources folder). Returns the count written.
int DrawAll(const std::string& root);

}  // namespace art
