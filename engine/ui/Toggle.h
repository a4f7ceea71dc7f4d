#pragma once
// An on/off control: a click flips `isOn` while it is interactable. `graphic` (the check mark)
// is enabled exactly while it is on. onValueChanged gets the new value after every change made
// by a click or by SetIsOn; SetIsOnWithoutNotify changes it silently.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    DF_REFLECTED(Toggle);

    Event<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void Awake() override;
    void OnPointerClick(const PointerEventData& eventData) override;

private:
    void ShowGraphic();
    bool _isOn = true;
};

}  // namespace engine
