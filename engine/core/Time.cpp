/*
 * Forwards each call to whichever engine is current at that moment and keeps no clock of its own.
 * Absolute times are narrowed to float, whose steps near 20,000 seconds are about 0.002, so short
 * intervals are better taken from the delta values than from subtracting two late readings.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::time() { return static_cast<float>(Engine::Current().time()); }
float Time::deltaTime() { return Engine::Current().deltaTime(); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().unscaledTime()); }
float Time::unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().realtimeSinceStartup()); }
float Time::fixedDeltaTime() { return Engine::Current().fixedDeltaTime(); }
float Time::timeScale() { return Engine::Current().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
uint64_t Time::frameCount() { return Engine::Current().frameCount(); }

}  // namespace engine
