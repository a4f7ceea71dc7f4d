#pragma once
#include <cstdint>

#include "engine/assets/EnumNames.h"

namespace StatSystem {

// The numbers are also each type's default application order.
enum class StatModType : int32_t { Flat = 100, PercentAdd = 200, PercentMult = 300 };

}  // namespace StatSystem

DF_ENUM_NAMES(StatSystem::StatModType, {StatSystem::StatModType::Flat, "Flat"},
              {StatSystem::StatModType::PercentAdd, "PercentAdd"},
              {StatSystem::StatModType::PercentMult, "PercentMult"});
