/*
 * Collects the samples of each map after the warm-up and compares the lowest values at the two
 * ends of the series, reporting counts that rose beyond Tolerance.
 */
#include "app/diagnostics/SoakBaseline.h"

#include <algorithm>
#include <cmath>

namespace dropfort {

void SoakBaseline::Add(const std::string& map, int finishedLevels, const SoakCounts& counts) {
    if (finishedLevels < _warmupLevels) return;
    _maps[map].push_back(counts);
}

int64_t SoakBaseline::Tolerance(int64_t baseline) {
    // A baseline of 120 gives 2.4, cut to 2, so 6 in all: 126 passes and 127 is reported. A
    // negative baseline counts as 0.
    const double fraction =
        std::floor(static_cast<double>(std::max<int64_t>(baseline, 0)) * TOLERANCE_FRACTION);
    return TOLERANCE_ABSOLUTE + static_cast<int64_t>(fraction);
}

std::vector<SoakBaseline::Growth> SoakBaseline::Growths() const {
    std::vector<Growth> out;
    for (const auto& entry : _maps) {
        const auto& [map, samples] = entry;
        const auto& series = samples;  // clang before 16 cannot capture a structured binding
        // Seven samples give a window of 3, five give 2. One sample gives 1, so both ends are that
        // sample and the growth is 0. Add never leaves a series empty, so the subtraction below
        // cannot wrap.
        const size_t window = std::clamp<size_t>(samples.size() / 2, 1, WINDOW);
        for (size_t i = 0; i < SoakCounts::SIZE; ++i) {
            auto floor = [&](size_t from) {
                int64_t low = series[from].values[i];
                for (size_t k = from; k < from + window; ++k) low = std::min(low, series[k].values[i]);
                return low;
            };
            const int64_t base = floor(0), last = floor(samples.size() - window);
            if (last - base > Tolerance(base)) out.push_back({map, SoakCounts::NAMES[i], base, last});
        }
    }
    return out;
}

}  // namespace dropfort
