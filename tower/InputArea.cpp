/*
 * Each pointer handler passes its event data on unchanged through the one event and adds the
 * phase; nothing is remembered between calls, so a listener must track a gesture itself.
 */
#include "tower/InputArea.h"

#include "engine/assets/Reflect.h"

DF_REFLECT(InputArea, "InputArea") { type.Base<QSBehaviour>(); }

void InputArea::OnPointerDown(const engine::PointerEventData& eventData) {
    onInputChanged.Invoke(eventData, State::Began);
}

void InputArea::OnDrag(const engine::PointerEventData& eventData) {
    onInputChanged.Invoke(eventData, State::Executing);
}

void InputArea::OnPointerUp(const engine::PointerEventData& eventData) {
    onInputChanged.Invoke(eventData, State::Ended);
}
