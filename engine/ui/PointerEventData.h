#pragma once
// What the event system knows of one pointer (a finger or the mouse) while it is delivered to
// pointer handlers. Positions are screen pixels, origin at the lower left, y up.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0};
    // Movement since this pointer's previous event.
    Vector2 delta{0};
    // Where the pointer went down.
    Vector2 pressPosition{0};
    // True once the pointer moved past the drag threshold since it went down.
    bool dragging = false;
    // The object that received the pointer down (or, with no down handler, the one that would
    // receive the click); it also receives the up, wherever the pointer is then.
    Ref<GameObject> pointerPress;
    // The topmost UI object hit when the pointer went down.
    Ref<GameObject> rawPointerPress;
    // The object receiving the drag events of this press.
    Ref<GameObject> pointerDrag;
    // The topmost UI object under the pointer now (none when it is over no raycast target).
    Ref<GameObject> pointerEnter;
};

}  // namespace engine
