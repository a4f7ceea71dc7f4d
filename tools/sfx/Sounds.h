#pragma once
#include <string>

namespace sfx {

// Writes every effect under ROOT/Sounds/Effects and every music loop under ROOT/Sounds/Musics.
int MakeAll(const std::string& root);

}  // namespace sfx
