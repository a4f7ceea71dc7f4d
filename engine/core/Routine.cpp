/*
 * Stamps a routine's promise with the frame and clock reading at which its wait begins, for
 * RoutineScheduler::Due to compare against later.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"

namespace engine {

void Routine::promise_type::BeginWait(WaitClock c, double seconds) {
    Engine& e = Engine::Current();
    clock = c;
    duration = seconds;
    startFrame = e.frameCount();
    start = c == WaitClock::RealTime ? e.realtimeSinceStartup() : e.frameTime();
}

}  // namespace engine
