#pragma once
// The entrance of a result screen (win or lose): the card waits `delay` seconds of real time
// each time the screen shows, so the beaten tower's fall is seen first, then pops in.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/QSBehaviour.h"

class ResultCard : public QSBehaviour {
public:
    DF_REFLECTED(ResultCard);

    // Seconds of real time between the result and its card.
    static constexpr float DELAY = 1.6f;
    float delay = DELAY;

    // Whether the card shows yet.
    bool shown() const { return _panel && _panel->activeSelf(); }

protected:
    void OnEnable() override;

private:
    void Show();

    // The card, and the shade dimming the game behind it; both configured.
    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::GameObject> _shade;
};
