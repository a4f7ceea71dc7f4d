/*
 * Keeps two samples per map, the first after the warm-up and the latest, and reports the counts
 * that rose between them by more than Tolerance allows.
 */
#include "app/SoakBaseline.h"

#include <cmath>

namespace dropfort {

void SoakBaseline::Add(const std::string& map, int finishedLevels, const SoakCounts& counts) {
    if (finishedLevels < _warmupLevels) return;
    // A new map gets the sample as both baseline and last, so a single sample shows no growth;
    // later ones replace only last.
    auto [it, added] = _maps.try_emplace(map, PerMap{counts, counts});
    if (!added) it->second.last = counts;
}

int64_t SoakBaseline::Tolerance(int64_t baseline) {
    const double fraction =
        std::floor(static_cast<double>(std::max<int64_t>(baseline, 0)) * TOLERANCE_FRACTION);
    return TOLERANCE_ABSOLUTE + static_cast<int64_t>(fraction);
}

std::vector<SoakBaseline::Growth> SoakBaseline::Growths() const {
    std::vector<Growth> out;
    for (const auto& [map, m] : _maps)
        for (size_t i = 0; i < SoakCounts::SIZE; ++i) {
            const int64_t base = m.baseline.values[i], last = m.last.values[i];
            if (last - base > Tolerance(base)) out.push_back({map, SoakCounts::NAMES[i], base, last});
        }
    return out;
}

}  // namespace dropfort
