/*
 * Turns queued pointer events into calls on UI handlers. OnPointerEvents passes each event to
 * Process, which raycasts for the topmost graphic, updates the hover chain and then handles the
 * press, drag or release kept in that pointer's state. Handlers are searched from the hit object
 * upwards through its parents and called through Send. A handler can change the UI, the state list
 * or the press itself, so event data is copied before the calls and state is looked up again after
 * them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiMath.h"

namespace engine {

namespace {

template <class I>
bool Handles(const GameObject& obj) {
    for (const auto& c : obj.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->isActiveAndEnabled() && dynamic_cast<I*>(b)) return true;
    }
    return false;
}

// The object itself or its nearest parent with an active, enabled handler of I.
template <class I>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* o = from; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (Handles<I>(*o)) return o;
    return nullptr;
}

// Calls every active, enabled handler of I on `target`. Handlers may deactivate or destroy
// objects, so each one is checked just before its call.
template <class I, class Fn>
void Send(const Ref<GameObject>& target, const char* what, Fn call) {
    GameObject* obj = target.TryGet();
    if (!obj) return;
    // The index and the size are read afresh in each round because a handler may add or remove
    // components. A standard exception ends only that handler's call; the others still get theirs.
    for (size_t i = 0; i < obj->components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(obj->components()[i].get());
        if (!b || !b->isActiveAndEnabled()) continue;
        I* handler = dynamic_cast<I*>(b);
        if (!handler) continue;
        try {
            call(*handler);
        } catch (const std::exception& e) {
            Log::Error(std::string("UI ") + what + ": " + e.what(), b);
        }
        if (!target) return;
    }
}

}  // namespace

EventSystem::EventSystem()
    : _input(Engine::Current().Module<InputModule>()), _canvases(CanvasRegistry::Current()) {}

EventSystem& EventSystem::Current() { return Engine::Current().Module<EventSystem>(); }

void EventSystem::OnPointerEvents() {
    const Vector2 mouse = _input.mousePosition();
    // Without a pointer to place there is nothing to lay out for: drawing lays the canvases out
    // again, and every raycast refreshes the canvas it tests.
    if (_input.events().empty() && mouse == _mouse) return;
    _canvases.RootCanvases(true);
    // Handlers may inject pointers: those are queued for the next frame, this list stays put.
    for (const PointerEvent& e : _input.events()) Process(e);

    // Keeps hover right when the mouse position changes without an event. While button 0 is held
    // this is skipped, so a press is followed through its events alone.
    if (mouse != _mouse) {
        _mouse = mouse;
        if (!_input.button(0)) {
            PointerState& s = StateOf(Input::MOUSE_LEFT);
            if (!s.down) {
                s.data.delta = mouse - s.last;
                s.data.position = s.last = mouse;
                UpdateHover(s, Raycast(mouse));
            }
        }
    }
}

// Goes from the top canvas down and through each list backwards, so the first match is the graphic
// drawn last. A match ends the search even if nothing handles it, shielding what lies below;
// graphics with `raycastTarget` off let the pointer through.
Graphic* EventSystem::RaycastGraphic(const Vector2& screen) {
    const std::vector<Canvas*>& canvases = _canvases.RootCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        Canvas& canvas = **c;
        // Laid out again if handlers of an earlier event changed the UI.
        canvas.RefreshIfChanged();
        Vector2 p;
        if (!canvas.ScreenToCanvas(screen, p)) continue;
        const std::vector<Canvas::Entry>& graphics = canvas.graphics();
        for (auto e = graphics.rbegin(); e != graphics.rend(); ++e) {
            if (!e->graphic->raycastTarget) continue;
            Vector2 local;
            if (UnmapPoint(e->toCanvas, p, local) && ContainsClosed(e->rect, local)) return e->graphic;
        }
    }
    return nullptr;
}

GameObject* EventSystem::Raycast(const Vector2& screen) {
    Graphic* g = RaycastGraphic(screen);
    return g ? &g->gameObject() : nullptr;
}

// Raycasts again at the pointer's last position instead of using the stored hover. States outlive
// the touch, so a lifted finger is told apart by `down`; the mouse counts while merely hovering
// too.
bool EventSystem::IsPointerOverGameObject(int pointerId) {
    for (const PointerState& s : _pointers)
        if (s.data.pointerId == pointerId) {
            if (!s.down && pointerId != Input::MOUSE_LEFT) return false;  // lifted
            return Raycast(s.data.position) != nullptr;
        }
    return false;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    for (const PointerState& s : _pointers)
        if (s.data.pointerId == pointerId) return &s.data;
    return nullptr;
}

EventSystem::PointerState& EventSystem::StateOf(int pointerId) {
    for (PointerState& s : _pointers)
        if (s.data.pointerId == pointerId) return s;
    PointerState& s = _pointers.emplace_back();
    s.data.pointerId = pointerId;
    return s;
}

void EventSystem::Process(const PointerEvent& e) {
    PointerState& s = StateOf(e.pointerId);
    const int id = e.pointerId;
    s.data.position = e.position;
    // Needs the old `last`, so it comes before the update: from (100, 200) to (112, 195) gives
    // (12, -5). A press starts at zero, because a finger can land far from where it last lifted.
    s.data.delta = e.kind == PointerEvent::Down ? Vector2(0) : e.position - s.last;
    s.last = e.position;
    const Ref<GameObject> hitRef = Raycast(e.position);
    GameObject* hit = hitRef.TryGet();

    // A handler may feed pointers itself (which can grow the state list) or destroy objects at
    // once, so the state and the hit are taken again after every delivery.
    auto state = [this, id]() -> PointerState& { return StateOf(id); };

    switch (e.kind) {
        case PointerEvent::Down: {
            if (s.down) Release(s, false);  // the up was lost: end that press first
            UpdateHover(state(), hitRef.TryGet());
            hit = hitRef.TryGet();
            PointerState& q = state();
            q.down = true;
            q.data.pressPosition = e.position;
            q.data.dragging = false;
            q.data.rawPointerPress = hit;
            // The targets of the whole press are fixed here, so up and drag calls reach them even
            // after the pointer has moved off. If the hit is a label inside an object with only a
            // click handler, the search climbs to that object and `pointerPress` falls back to it.
            GameObject* down = FindHandler<IPointerDownHandler>(hit);
            GameObject* click = FindHandler<IPointerClickHandler>(hit);
            q.data.pointerPress = down ? down : click;
            q.data.pointerDrag = FindHandler<IDragHandler>(hit);
            q.clickTarget = click;
            q.upTarget = FindHandler<IPointerUpHandler>(hit);
            const PointerEventData data = q.data;
            Send<IPointerDownHandler>(down, "OnPointerDown",
                                      [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
            break;
        }
        case PointerEvent::Move: {
            UpdateHover(s, hit);
            PointerState& p = state();
            if (!p.down || !p.data.pointerDrag) break;
            if (!p.data.dragging) {
                // Measured from the press, not from the last move: with a threshold of 10, two
                // moves of 6 in one line give 6, then 12, and the second sends both OnBeginDrag
                // and OnDrag.
                if (glm::distance(p.data.position, p.data.pressPosition) < dragThreshold) break;
                p.data.dragging = true;
                const PointerEventData data = p.data;
                Send<IBeginDragHandler>(data.pointerDrag, "OnBeginDrag",
                                        [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            }
            // Read again after OnBeginDrag: if that call ended the press, `pointerDrag` is empty
            // and no OnDrag follows.
            const PointerEventData data = state().data;
            Send<IDragHandler>(data.pointerDrag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
            break;
        }
        case PointerEvent::Up: {
            UpdateHover(s, hit);
            PointerState& p = state();
            if (p.down) Release(p, true);
            // A lifted finger is gone; the mouse stays where it is, hovering.
            if (id == Input::MOUSE_LEFT) break;
            UpdateHover(state(), nullptr);
            break;
        }
    }
}

void EventSystem::Release(PointerState& s, bool allowClick) {
    // The state is cleared before the first call and `s` is not used after it, so a handler may
    // start a new press or grow the list. Handlers get the copy, which still names the old
    // targets.
    s.down = false;
    const PointerEventData data = s.data;
    const Ref<GameObject> up = s.upTarget, click = s.clickTarget;
    s.data.pointerPress.Reset();
    s.data.rawPointerPress.Reset();
    s.data.pointerDrag.Reset();
    s.data.dragging = false;
    s.clickTarget.Reset();
    s.upTarget.Reset();

    Send<IPointerUpHandler>(up, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A drag cancels the click. Dragging starts only if the press found a drag handler, so without
    // one even a long move clicks when it ends over the same click handler. Comparing handlers
    // instead of hit graphics lets the pointer wander between a button's children.
    if (allowClick && !data.dragging && click) {
        // Looked up again: the up handlers may have changed what is under the pointer.
        GameObject* over = FindHandler<IPointerClickHandler>(Raycast(data.position));
        if (click == over)
            Send<IPointerClickHandler>(click, "OnPointerClick",
                                       [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging)
        Send<IEndDragHandler>(data.pointerDrag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

// Compares the chain from the hit up to its topmost parent with the one entered before. Moving
// from a label in a button in a panel to an icon in that panel, the label and the button get exit,
// the icon gets enter and the panel gets neither.
void EventSystem::UpdateHover(PointerState& s, GameObject* hit) {
    // A null hit alone is no reason to stop: objects still in `entered` must get their exit, for
    // instance when the hovered child was destroyed but its parent was not.
    if (s.data.pointerEnter == hit && (hit || s.entered.empty())) return;
    _chain.clear();
    for (GameObject* o = hit; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        _chain.push_back(o);
    // Kept between calls so that hovering allocates nothing once warm.
    std::vector<Ref<GameObject>>& left = _left;
    std::vector<Ref<GameObject>>& came = _came;
    left.clear();
    came.clear();
    for (const Ref<GameObject>& o : s.entered)
        if (o && std::find(_chain.begin(), _chain.end(), o.GetUnchecked()) == _chain.end()) left.push_back(o);
    for (GameObject* o : _chain) {
        const bool known =
            std::any_of(s.entered.begin(), s.entered.end(), [o](const Ref<GameObject>& r) { return r == o; });
        if (!known) came.emplace_back(o);
    }
    // Settled before any call, so nested events start from the new hover; exit handlers therefore
    // already see the new object in `pointerEnter`. Exits come before enters, each from the
    // innermost object outwards.
    s.entered.clear();
    for (GameObject* o : _chain) s.entered.emplace_back(o);
    s.data.pointerEnter = hit;
    const PointerEventData data = s.data;
    for (size_t i = 0; i < left.size(); ++i)
        Send<IPointerExitHandler>(left[i], "OnPointerExit",
                                  [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    for (size_t i = 0; i < came.size(); ++i)
        Send<IPointerEnterHandler>(came[i], "OnPointerEnter",
                                   [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    left.clear();
    came.clear();
}

}  // namespace engine
