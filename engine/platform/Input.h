#pragma once
// Pointer input of the current engine: mouse buttons and touches, as one stream of pointer
// events per frame, in screen pixels (origin bottom left, y up).
//
// Events arrive through the window (mouse, touch) or through InjectPointer (tests, the
// built-in player); both are queued and become this frame's events at the next frame's
// platform phase, so every behaviour of a frame sees the same list.
//
// Pointer ids: mouse buttons are negative (-1 left, -2 right, -3 middle), touches use their
// finger id (0, 1, ... the lowest free number while the finger is down).
#include <cstdint>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
    enum Kind : uint8_t { Down, Move, Up };
    int pointerId = 0;
    Kind kind = Down;
    Vector2 position{0};
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};
    Vector2 deltaPosition{0};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

struct Input {
    static constexpr int MOUSE_LEFT = -1;
    static constexpr int MOUSE_RIGHT = -2;
    static constexpr int MOUSE_MIDDLE = -3;

    // This frame's pointer events, in the order they happened.
    static const std::vector<PointerEvent>& PointerEvents();

    // Mouse buttons by index: 0 left, 1 right, 2 middle. Down/Up are true only in the frame of
    // the press or release.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();

    // Touches down this frame (and those lifted this frame, with phase Ended), by finger order.
    static int touchCount();
    static Touch GetTouch(int index);

    // Queues an event for the next frame's platform phase. A negative id is a mouse button.
    static void InjectPointer(PointerEvent::Kind kind, int pointerId, const Vector2& position);
    // Moves the mouse without a button (no pointer event; mousePosition follows).
    static void InjectMouseMove(const Vector2& position);
};

// The state behind Input, one per engine.
class InputModule : public EngineModule {
public:
    static constexpr int MODULE_ORDER = -90;  // after the window has pumped its events
    int ModuleOrder() const override { return MODULE_ORDER; }
    void OnPlatformEvents() override;

    void Queue(const PointerEvent& e) { _queue.push_back(e); }
    void QueueHover(const Vector2& position);

    const std::vector<PointerEvent>& events() const { return _events; }
    bool button(int index) const { return index >= 0 && index < 3 && _held[index]; }
    bool buttonDown(int index) const { return index >= 0 && index < 3 && _down[index]; }
    bool buttonUp(int index) const { return index >= 0 && index < 3 && _up[index]; }
    Vector2 mousePosition() const { return _mouse; }
    const std::vector<Touch>& touches() const { return _touches; }

private:
    void Apply(const PointerEvent& e);

    std::vector<PointerEvent> _queue, _events;
    std::vector<Touch> _touches;
    bool _held[3] = {}, _down[3] = {}, _up[3] = {};
    Vector2 _mouse{0};
    bool _hoverQueued = false;
    Vector2 _hover{0};
};

}  // namespace engine
