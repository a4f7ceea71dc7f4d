#pragma once
// The balance table as a picture: the win rate per level as bars, the median length of a level
// as a line with its 90th percentile above it, and the bands the levels are tuned for.
#include <string>
#include <vector>

#include "LevelStats.h"

namespace balance {

bool WriteChart(const std::string& pngPath, const std::vector<LevelStats>& levels, int seeds);

}  // namespace balance
