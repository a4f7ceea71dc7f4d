#pragma once
// Watches the game's state for a whole run: counts finished levels (each Win or Lose), asks the
// engine to quit after a given number of them (--levels), and with a report stream (--soak-report)
// prints the live counts (SoakCounts) at every Home, then a verdict at the end:
//   soak home=3 level=2 map=Map1 finished=2 objects=412 components=1630 ... joints=2
//   soak verdict: ok (12 homes, 12 finished levels)
//   soak verdict: growth: Map1 listeners 210 -> 236 (tolerance 8)
//   soak verdict: no baseline (1 finished levels, warm-up 3)
// A Home is sampled SETTLE_FRAMES frames after it began, after the end-of-frame destructions, so
// the map it replaced is gone and the new map has started. Growth is judged by SoakBaseline.
#include <iosfwd>

#include "app/diagnostics/SoakBaseline.h"
#include "engine/core/EngineModule.h"

namespace dropfort {

class SoakReport final : public engine::EngineModule {
public:
    static constexpr int SETTLE_FRAMES = 3;
    // Finished levels before samples count towards the baseline.
    static constexpr int WARMUP_LEVELS = 3;

    // The current engine's watcher (made on first use). `quitAfterLevels` 0: no limit; `report`
    // null: no report. The stream must outlive the engine.
    static SoakReport& Enable(int quitAfterLevels, std::ostream* report);

    int finishedLevels() const { return _finished; }
    int homes() const { return _homes; }
    const SoakBaseline& baseline() const { return _baseline; }
    // Prints the verdict line on the report stream (nothing without one); returns whether the run
    // is clean: a baseline was reached and nothing grew.
    bool PrintVerdict();

    void OnEndOfFrame() override;

private:
    void Subscribe();

    int _quitAfter = 0;
    std::ostream* _report = nullptr;
    bool _subscribed = false;
    int _finished = 0;
    int _homes = 0;
    int _framesSinceHome = -1;  // -1: no Home waiting to be sampled
    SoakBaseline _baseline{WARMUP_LEVELS};
};

}  // namespace dropfort
