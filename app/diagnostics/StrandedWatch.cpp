/*
 * Samples the ball-men of the current map at the end of a frame, at most once per SAMPLE, and
 * remembers for each where it last came to rest and when. One that stays put too long, was never
 * seen activated or halted and is outside its own tower goes to the trace. The memory lasts
 * between looks, and entries leave it once their ball-man is gone.
 */
#include "app/diagnostics/StrandedWatch.h"

#include <algorithm>

#include "combat/BallmanAI.h"
#include "combat/FightManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/Game.h"
#include "game/Map.h"
#include "tower/Tower.h"

namespace dropfort {

StrandedWatch& StrandedWatch::Enable() { return engine::Engine::Current().Module<StrandedWatch>(); }

void StrandedWatch::OnEndOfFrame() {
    const float now = engine::Time::time();
    // _lookedAt starts at -1, so the first frame looks at once.
    if (_lookedAt >= 0 && now - _lookedAt < SAMPLE) return;
    _lookedAt = now;
    Look(now);
}

void StrandedWatch::Look(float now) {
    std::erase_if(_seen, [](const Seen& s) { return !s.ai; });
    const engine::Ref<Game>& game = Game::instance;
    const engine::Ref<FightManager>& fight = FightManager::Instance();
    if (!game || !game->map() || !fight) return;
    for (BallmanAI* ai : game->map()->gameObject().GetComponentsInChildren<BallmanAI>()) {
        if (ai->gameObject().pendingDestroy() || !ai->Context()) continue;
        auto it = std::find_if(_seen.begin(), _seen.end(), [&](const Seen& s) { return s.ai.Get() == ai; });
        const engine::Vector3 at = ai->transform().position();
        if (it == _seen.end()) {
            _seen.push_back({engine::Ref<BallmanAI>(ai), at, now, false, false});
            continue;
        }
        Seen& s = *it;
        // Sticky: once seen activated or halted, a ball-man is not reported, even if it later
        // stops.
        s.activated = s.activated || ai->IsActivated() || ai->IsHalted();
        const auto* rb = ai->GetComponent<engine::Rigidbody2D>();
        const bool held = rb && rb->constraints() == engine::RigidbodyConstraints2D::FreezePositionY;
        // Measured from the last resting place, not from the last look, so slow drift adds up:
        // 0.03 m per look passes 0.05 m at the second. Being held restarts the clock too.
        if (glm::length(at - s.at) >= MOVED || held) {
            s.at = at;
            s.stillSince = now;
            continue;
        }
        if (s.activated || s.reported || now - s.stillSince <= STILL) continue;
        const BallMan& man = *ai->Context();
        const Tower* own = (man.team == Team::Red ? fight->RedTower : fight->BlueTower).TryGet();
        // One still inside is not marked as reported, so the next look checks it again. With no
        // tower to test against, the report goes ahead.
        if (own) {
            const engine::Bounds b = own->GetBounds();
            if (std::abs(at.x - b.center.x) <= b.extents.x && std::abs(at.y - b.center.y) <= b.extents.y)
                continue;
        }
        s.reported = true;
        ++_reported;
        engine::Trace::Write(
            "stranded",
            {{"team", engine::EnumToString(man.team)}, {"kind", man.name()}, {"x", at.x}, {"y", at.y}});
    }
}

}  // namespace dropfort
