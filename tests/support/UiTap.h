#pragma once
// A finger's tap as a player makes it: a press and a release at one point, delivered through
// engine::Input in the next frame, which the call runs.
#include "engine/core/Math.h"

namespace engine {
class Component;
class Engine;
}  // namespace engine

namespace dropfort::test {

// A tap at `at` (screen pixels); runs one frame of `dt`.
void TapAt(engine::Engine& engine, engine::Vector2 at, float dt = 1.0f / 60.0f);
// A tap at the centre of `c`'s screen rectangle (see ScreenRectOf).
void Tap(engine::Engine& engine, const engine::Component& c, float dt = 1.0f / 60.0f);

}  // namespace dropfort::test
