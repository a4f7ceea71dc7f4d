/*
 * Keeps a time stamp per phase end and prints each as milliseconds since construction, not since
 * the phase before: "window 41.2, renderer 130.5" means the renderer phase took 89.3 ms.
 */
#include "app/diagnostics/StartupTimeline.h"

#include <cstdio>

namespace dropfort {

StartupTimeline::StartupTimeline() : _start(std::chrono::steady_clock::now()) { _marks.reserve(16); }

void StartupTimeline::Mark(const char* phase) {
    // Only the pointer is kept, so the text must outlive the timeline.
    _marks.emplace_back(phase, std::chrono::steady_clock::now());
}

std::string StartupTimeline::Summary() const {
    std::string out = "start-up (ms since main):";
    for (size_t i = 0; i < _marks.size(); ++i) {
        const double ms = std::chrono::duration<double, std::milli>(_marks[i].second - _start).count();
        char number[32];
        std::snprintf(number, sizeof number, " %.1f", ms);
        out += (i ? ", " : " ") + std::string(_marks[i].first) + number;
    }
    return out;
}

}  // namespace dropfort
