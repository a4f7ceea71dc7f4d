#pragma once
// Helpers of the SDK tests: pressing the SDK screens' buttons as a player would.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace sdktest {

constexpr float FRAME = 1.0f / 60.0f;

// The centre of a UI object on screen.
inline engine::Vector2 CenterOf(const engine::Component& c) {
    return c.gameObject().GetComponent<engine::RectTransform>()->screenRect().center();
}

// A press and release at `at`, delivered in the next frame.
inline void TapAt(engine::Engine& e, engine::Vector2 at) {
    engine::Input::InjectPointer(engine::PointerEvent::Down, 0, at);
    engine::Input::InjectPointer(engine::PointerEvent::Up, 0, at);
    e.Frame(FRAME);
}

inline void Tap(engine::Engine& e, const engine::Button& b) { TapAt(e, CenterOf(b)); }

}  // namespace sdktest
