#pragma once
// Where start-up time goes: the end of each phase, in milliseconds since main() began, written
// to the log as one line once the first scene frame is drawn (with --quit-after-first-frame).
// The dynamic loading before main() is not in it; bench_startup measures the whole.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace dropfort {

class StartupTimeline {
public:
    StartupTimeline();

    // `phase` (a literal) has just ended.
    void Mark(const char* phase);
    // "start-up (ms since main): window 41.2, renderer 130.5, ..."
    std::string Summary() const;

private:
    std::chrono::steady_clock::time_point _start;
    std::vector<std::pair<const char*, std::chrono::steady_clock::time_point>> _marks;
};

}  // namespace dropfort
