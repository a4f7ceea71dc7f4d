#pragma once
// Turns the frame's pointer events (engine::Input) into UI pointer events: down, drag, up and
// click, delivered in the UI phase of the frame to the handlers of engine/ui/PointerHandlers.h.
//
// - A pointer hits the topmost raycast target under it: the last one drawn (root canvases by
//   their order, then hierarchy order), among active, enabled graphics with raycastTarget.
// - Down goes to the nearest down handler from the object hit upwards; up, drag and click are
//   found from that same object, so they reach the pressed objects even when the pointer has
//   moved off them.
// - Dragging starts when the pointer has moved `dragThreshold` pixels from where it went down,
//   provided the press has a drag handler; every move after that is a drag event.
// - A click is sent at up when no drag started and the pointer is over the pressed object (the
//   nearest click handler from the object under the pointer is the one found at down).
// - Every pointer id is followed on its own, so several fingers may press at once.
// - Enter and exit follow the object under each pointer (and its parents); lifting a finger
//   (or another mouse button than the left) exits everything it was over. The mouse hovers as
//   pointer MOUSE_LEFT, also without a button (Input::mousePosition) and after a release.
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class CanvasRegistry;
class Graphic;

class EventSystem : public EngineModule {
public:
    EventSystem();
    static EventSystem& Current();

    // Pixels (screen) a pressed pointer moves before it drags.
    float dragThreshold = 10.0f;

    void OnPointerEvents() override;

    // The topmost raycast target under a screen point, or nullptr.
    Graphic* RaycastGraphic(const Vector2& screen);
    GameObject* Raycast(const Vector2& screen);
    // Whether a pressed finger (or the mouse) is over a raycast target now; false for a lifted
    // finger or an unknown id.
    bool IsPointerOverGameObject(int pointerId);
    // What the UI last saw of a pointer (a lifted finger keeps its last position, over nothing),
    // or nullptr for one it never saw.
    const PointerEventData* GetPointer(int pointerId) const;

    // Delivers one pointer event now; the UI phase calls it for each of the frame's events.
    void Process(const PointerEvent& e);

private:
    struct PointerState {
        PointerEventData data;
        bool down = false;
        Vector2 last{0};
        Ref<GameObject> clickTarget, upTarget;
        std::vector<Ref<GameObject>> entered;  // the hovered object and its parents
    };

    PointerState& StateOf(int pointerId);
    void UpdateHover(PointerState& s, GameObject* hit);
    void Release(PointerState& s, bool allowClick);

    // Made before this module, so destroyed after it: looked up once, not every frame.
    InputModule& _input;
    CanvasRegistry& _canvases;
    std::vector<PointerState> _pointers;
    std::vector<GameObject*> _chain;
    std::vector<Ref<GameObject>> _left, _came;
    Vector2 _mouse{0};
};

}  // namespace engine
