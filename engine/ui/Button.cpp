/*
 * Turns a pointer click into onClick, but only while the button is interactable.
 */
#include "engine/ui/Button.h"

#include "engine/assets/Reflect.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& eventData) {
    if (IsInteractable()) onClick.Invoke();
}

DF_REFLECT(Button, "Button") { type.Base<Selectable>(); }

}  // namespace engine
