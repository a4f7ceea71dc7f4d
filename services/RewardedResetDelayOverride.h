#pragma once
// Whether a closed rewarded advertisement restarts the interstitial pause, beyond what the
// configuration's rewardedResetDelay says. False does not stop a restart the configuration asks for.
#include <cstdint>

#include "engine/assets/EnumNames.h"

enum class RewardedResetDelayOverride : int32_t { NoOverride = 0, True = 1, False = 2 };

DF_ENUM_NAMES(RewardedResetDelayOverride, {RewardedResetDelayOverride::NoOverride, "NoOverride"},
              {RewardedResetDelayOverride::True, "True"}, {RewardedResetDelayOverride::False, "False"});
