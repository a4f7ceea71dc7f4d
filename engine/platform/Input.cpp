/*
 * Turns queued pointer events into input state that stands still for a frame. Queue and QueueHover
 * only store what arrives; OnPlatformEvents then ages the touches, clears the one-frame button
 * flags, swaps the queue in as this frame's events and passes each to Apply, which updates
 * buttons, mouse and touches. The static Input calls read that state from the current engine's
 * module.
 */
#include "engine/platform/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
InputModule& State() { return Engine::Current().Module<InputModule>(); }
}  // namespace

const std::vector<PointerEvent>& Input::PointerEvents() { return State().events(); }
bool Input::GetMouseButton(int button) { return State().button(button); }
bool Input::GetMouseButtonDown(int button) { return State().buttonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().buttonUp(button); }
Vector2 Input::mousePosition() { return State().mousePosition(); }
int Input::touchCount() { return static_cast<int>(State().touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& t = State().touches();
    // An index out of range gives a default Touch, which reads as finger 0 just begun at the
    // origin, so check touchCount first.
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}

void Input::InjectPointer(PointerEvent::Kind kind, int pointerId, const Vector2& position) {
    State().Queue(PointerEvent{pointerId, kind, position});
}

void Input::InjectMouseMove(const Vector2& position) { State().QueueHover(position); }

void InputModule::QueueHover(const Vector2& position) {
    _hoverQueued = true;
    _hover = position;
}

void InputModule::OnPlatformEvents() {
    // Touches lifted last frame are gone; the others stand still until an event moves them.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0);
    }
    std::fill(std::begin(_down), std::end(_down), false);
    std::fill(std::begin(_up), std::end(_up), false);
    // Taken before the events, so a button event in the same frame has the last word on the mouse
    // position.
    if (_hoverQueued) {
        _mouse = _hover;
        _hoverQueued = false;
    }
    _events.clear();
    std::swap(_events, _queue);
    for (const PointerEvent& e : _events) Apply(e);
}

void InputModule::Apply(const PointerEvent& e) {
    if (e.pointerId < 0) {
        _mouse = e.position;
        // Id -1 gives index 0 and -3 gives 2; from -4 down the event moves the mouse but has no
        // button.
        const int b = -e.pointerId - 1;
        if (b >= 3) return;
        if (e.kind == PointerEvent::Down) {
            _held[b] = true;
            _down[b] = true;
        } else if (e.kind == PointerEvent::Up) {
            _held[b] = false;
            _up[b] = true;
        }
        return;
    }
    auto it = std::find_if(_touches.begin(), _touches.end(),
                           [&](const Touch& t) { return t.fingerId == e.pointerId; });
    switch (e.kind) {
        case PointerEvent::Down:
            // A second Down for a finger still in the list changes nothing.
            if (it == _touches.end()) {
                Touch t;
                t.fingerId = e.pointerId;
                t.position = e.position;
                t.phase = TouchPhase::Began;
                // Keep finger order so GetTouch(i) is stable.
                auto at = std::find_if(_touches.begin(), _touches.end(),
                                       [&](const Touch& o) { return o.fingerId > e.pointerId; });
                // With fingers 0 and 2 down, finger 1 goes in between them.
                _touches.insert(at, t);
            }
            break;
        case PointerEvent::Move:
            if (it != _touches.end()) {
                // Moves within one frame add up: x from 10 to 14 and then to 20 gives 4 + 6 = 10.
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                // A touch that began this frame keeps Began even if it also moved, so its start is
                // not missed.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            }
            break;
        case PointerEvent::Up:
            if (it != _touches.end()) {
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                it->phase = TouchPhase::Ended;
            }
            break;
    }
}

}  // namespace engine
