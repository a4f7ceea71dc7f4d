/*
 * Tracks which pointers press and hover a control and tints its target graphic to match. The
 * handlers only edit the two id lists; the state is derived from them each time, and ApplyState
 * turns it into a colour. Code that changes the lists, the colours or the interactable flag must
 * call ApplyState afterwards, or the old tint stays.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
void Put(std::vector<int>& ids, int id) {
    if (!Has(ids, id)) ids.push_back(id);
}
}  // namespace

void Selectable::SetInteractable(bool value) {
    if (_interactable == value) return;
    _interactable = value;
    // Hovering pointers are kept, so a control enabled again under a pointer shows as highlighted,
    // not pressed.
    if (!value) _pressed.clear();
    ApplyState();
}

void Selectable::SetColors(const ColorBlock& c) {
    _colors = c;
    ApplyState();
}

SelectionState Selectable::currentSelectionState() const {
    if (!_interactable) return SelectionState::Disabled;
    // The same pointer must be both down and over. If pointer 1 slides off while pointer 2 hovers,
    // the state is Highlighted; when 1 returns it is Pressed again.
    for (int id : _pressed)
        if (Has(_hovered, id)) return SelectionState::Pressed;
    return _hovered.empty() ? SelectionState::Normal : SelectionState::Highlighted;
}

void Selectable::ApplyState() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.TryGet();
    if (!g) return;
    const Color* c = &_colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            c = &_colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = &_colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = &_colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = &_colors.disabledColor;
            break;
    }
    g->SetTint(*c * _colors.colorMultiplier);
}

void Selectable::Awake() {
    // A graphic assigned beforehand wins over the one on this object.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(); }

void Selectable::OnDisable() {
    // A disabled behaviour gets no up or exit events, so ids left here would go stale.
    _pressed.clear();
    _hovered.clear();
    ApplyState();
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    Put(_pressed, e.pointerId);
    // A press counts as hovering too, so Pressed shows even if no enter came first.
    Put(_hovered, e.pointerId);
    ApplyState();
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    // Not guarded by IsInteractable, so a release always removes its id.
    std::erase(_pressed, e.pointerId);
    ApplyState();
}

void Selectable::OnPointerEnter(const PointerEventData& e) {
    Put(_hovered, e.pointerId);
    ApplyState();
}

void Selectable::OnPointerExit(const PointerEventData& e) {
    std::erase(_hovered, e.pointerId);
    ApplyState();
}

DF_REFLECT(ColorBlock, "ColorBlock") {
    type.Field("normalColor", &ColorBlock::normalColor);
    type.Field("highlightedColor", &ColorBlock::highlightedColor);
    type.Field("pressedColor", &ColorBlock::pressedColor);
    type.Field("disabledColor", &ColorBlock::disabledColor);
    type.Field("colorMultiplier", &ColorBlock::colorMultiplier);
}

// interactable and colors go through their setters and retint at once; transition and
// targetGraphic are written directly and show at the next ApplyState.
DF_REFLECT(Selectable, "Selectable") {
    type.Base<Behaviour>();
    type.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
    type.Field("transition", &Selectable::transition);
    type.Field("targetGraphic", &Selectable::targetGraphic);
    type.Property("colors", &Selectable::colors, &Selectable::SetColors);
}

}  // namespace engine
