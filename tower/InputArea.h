#pragma once
// A UI surface that turns the pointer events on its rectangle into one event with a phase:
// down → Began, drag → Executing (only after the UI's drag threshold, so a tap gives Began then
// Ended), up → Ended. The object needs a raycast-target graphic to be hit. Pointers are not
// told apart.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "foundation/QSBehaviour.h"

class InputArea : public QSBehaviour,
                  public engine::IPointerDownHandler,
                  public engine::IDragHandler,
                  public engine::IPointerUpHandler {
public:
    DF_REFLECTED(InputArea);

    enum class State : int32_t { Began = 0, Executing = 1, Ended = 2 };

    // The data lives for the call only; its position is the pointer's, in screen pixels.
    engine::Event<const engine::PointerEventData&, State> onInputChanged;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
};
