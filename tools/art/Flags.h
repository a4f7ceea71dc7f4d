#pragma once
#include <string>

namespace art {

// Draws the language flags into `root`/Sprites/I18n/<code>.png, one per language of the
// translation tables. Returns the count written.
int DrawFlags(const std::string& root);

}  // namespace art
