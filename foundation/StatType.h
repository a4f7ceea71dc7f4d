/*
 * Defines the keys under which stats are stored and looked up, and the names that stand for them
 * in text; a new stat needs both.
 */
#pragma once
#include <cstdint>

#include "engine/assets/EnumNames.h"

namespace StatSystem {

enum class StatType : int32_t { Health = 0, Damage = 1, Range = 2, MoveSpeed = 3, AttackSpeed = 4 };

}  // namespace StatSystem

DF_ENUM_NAMES(StatSystem::StatType, {StatSystem::StatType::Health, "Health"},
              {StatSystem::StatType::Damage, "Damage"}, {StatSystem::StatType::Range, "Range"},
              {StatSystem::StatType::MoveSpeed, "MoveSpeed"},
              {StatSystem::StatType::AttackSpeed, "AttackSpeed"});
