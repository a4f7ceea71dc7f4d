#pragma once
#include <cstdint>

#include "engine/assets/EnumNames.h"

// The two sides of a level. Blue is the player's, Red the computer's.
enum class Team : int32_t { Blue = 0, Red = 1 };

DF_ENUM_NAMES(Team, {Team::Blue, "Blue"}, {Team::Red, "Red"});
