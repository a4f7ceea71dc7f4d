#pragma once
// The growth check of a soak run. Maps differ in what they hold, so counts are compared per map,
// on floors: a leak raises every later sample, while an effect or a shot still alive at one Home
// raises only that one. A map's baseline is the lowest of its first WINDOW samples taken once the
// warm-up is over, its end the lowest of its last WINDOW samples (fewer when the map has fewer
// than 2 * WINDOW samples, so that the two never overlap: with two samples, the first and the
// last). The end must not exceed the baseline by more than the tolerance of that count:
//   TOLERANCE_ABSOLUTE + baseline * TOLERANCE_FRACTION, for every count.
// Samples taken during the warm-up (before `warmupLevels` levels finished) are only reported:
// the first levels fill caches, pools and the service layer's one-time objects.
#include <map>
#include <string>
#include <vector>

#include "app/diagnostics/SoakCounts.h"

namespace dropfort {

class SoakBaseline {
public:
    static constexpr int64_t TOLERANCE_ABSOLUTE = 4;
    static constexpr double TOLERANCE_FRACTION = 0.02;
    static constexpr size_t WINDOW = 3;

    explicit SoakBaseline(int warmupLevels) : _warmupLevels(warmupLevels) {}

    // One sample, taken at a Home of `map` after `finishedLevels` finished levels.
    void Add(const std::string& map, int finishedLevels, const SoakCounts& counts);

    // The largest difference allowed above `baseline`.
    static int64_t Tolerance(int64_t baseline);

    struct Growth {
        std::string map;
        std::string_view count;
        int64_t baseline = 0;
        int64_t last = 0;
    };
    // Every count whose end exceeds its map's baseline beyond the tolerance.
    std::vector<Growth> Growths() const;
    // Whether any sample was taken after the warm-up (without one the run proves nothing).
    bool hasBaseline() const { return !_maps.empty(); }

private:
    int _warmupLevels;
    std::map<std::string, std::vector<SoakCounts>> _maps;  // samples after the warm-up, in order
};

}  // namespace dropfort
