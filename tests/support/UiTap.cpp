/*
 * Injects a press and a release of pointer 0, then runs a frame to deliver them.
 */
#include "tests/support/UiTap.h"

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "tests/support/UiRect.h"

namespace dropfort::test {

void TapAt(engine::Engine& engine, engine::Vector2 at, float dt) {
    engine::Input::InjectPointer(engine::PointerEvent::Down, 0, at);
    engine::Input::InjectPointer(engine::PointerEvent::Up, 0, at);
    engine.Frame(dt);
}

void Tap(engine::Engine& engine, const engine::Component& c, float dt) {
    // The centre is taken before that frame runs, from where the object stands at the call.
    TapAt(engine, ScreenRectOf(c).center(), dt);
}

}  // namespace dropfort::test
