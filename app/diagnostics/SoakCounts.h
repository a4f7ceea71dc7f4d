#pragma once
// Counts of the live things a level could leave behind, taken from the current engine: scene
// objects and components, timed routines, event listeners of all events, tweens and delayed
// calls, physics bodies, colliders and joints. Modules that were never made count zero.
#include <array>
#include <cstdint>
#include <string_view>

namespace dropfort {

struct SoakCounts {
    static constexpr size_t SIZE = 8;
    // Names of the counts, in the order of `values`, as the report prints them.
    static constexpr std::array<std::string_view, SIZE> NAMES = {
        "objects", "components", "routines", "listeners", "tweens", "bodies", "colliders", "joints"};

    std::array<int64_t, SIZE> values{};

    // The counts of the current engine now. Needs a current engine.
    static SoakCounts Take();
};

}  // namespace dropfort
