#pragma once
// A check of the towers' exits for --trace runs: every ball-man of the current level that lies
// still for more than STILL seconds of game time outside its own tower, without ever having been
// activated, is written to the trace once as `stranded {team, kind, x, y}`. Held ball-men (on a
// spawn line) are not looked at. Enabled for one engine with StrandedWatch::Enable().
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class BallmanAI;

namespace dropfort {

class StrandedWatch final : public engine::EngineModule {
public:
    static constexpr float STILL = 5.0f;    // s of game time
    static constexpr float SAMPLE = 0.25f;  // s of game time between two looks
    static constexpr float MOVED = 0.05f;   // m: less than this between two looks is lying still

    static StrandedWatch& Enable();

    void OnEndOfFrame() override;

    int reported() const { return _reported; }

private:
    struct Seen {
        engine::Ref<BallmanAI> ai;
        engine::Vector3 at;
        float stillSince;
        bool activated;
        bool reported;
    };
    void Look(float now);

    std::vector<Seen> _seen;
    float _lookedAt = -1;
    int _reported = 0;
};

}  // namespace dropfort
