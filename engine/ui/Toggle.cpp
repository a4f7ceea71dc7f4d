/*
 * A click flips one flag through SetIsOn, which stores it and updates the check mark before
 * raising the event, so listeners see the new state.
 */
#include "engine/ui/Toggle.h"

#include "engine/assets/Reflect.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (_isOn == value) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    _isOn = value;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.TryGet()) g->SetEnabled(_isOn);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData& eventData) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

DF_REFLECT(Toggle, "Toggle") {
    type.Base<Selectable>();
    // The silent setter is registered, so setting isOn through reflection raises no
    // onValueChanged.
    type.Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
    type.Field("graphic", &Toggle::graphic);
}

}  // namespace engine
