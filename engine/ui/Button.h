#pragma once
// A pressable control: a click on it (down and up over it without a drag) raises onClick
// while it is interactable. Game code adds its handlers to onClick.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    DF_REFLECTED(Button);

    Event<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace engine
