#include "app/diagnostics/SoakCounts.h"

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tweens.h"

namespace dropfort {

SoakCounts SoakCounts::Take() {
    engine::Engine& engine = engine::Engine::Current();
    const engine::EngineCounts e = engine.Counts();
    const engine::tween::TweenCounts t = engine::tween::Counts();
    // Looked up, not made: a soak report must not bring a physics world into a run without one.
    const engine::Physics2D* physics = engine.FindModule<engine::Physics2D>();
    SoakCounts c;
    c.values = {static_cast<int64_t>(e.objects),
                static_cast<int64_t>(e.components),
                static_cast<int64_t>(e.routines),
                engine::EventListeners::Live(),
                static_cast<int64_t>(t.total()),
                physics ? static_cast<int64_t>(physics->bodyCount()) : 0,
                physics ? static_cast<int64_t>(physics->colliderCount()) : 0,
                physics ? static_cast<int64_t>(physics->jointCount()) : 0};
    return c;
}

}  // namespace dropfort
