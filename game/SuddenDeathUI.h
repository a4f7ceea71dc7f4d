#pragma once
// The sudden-death countdown of a stalled fight, on the in-game screen: while the fight
// coordinator's countdown runs, its text object shows "Sudden death" and the whole seconds left;
// otherwise that object is hidden. With an I18nElement beside the text, the caption is the
// player's language's one, the seconds filled in for its SECONDS placeholder.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "foundation/QSBehaviour.h"

class SuddenDeathUI : public QSBehaviour {
public:
    DF_REFLECTED(SuddenDeathUI);

    static constexpr const char* SECONDS = "[SECONDS]";

    // The whole seconds shown with `left` seconds on the countdown (rounded up: 10 ... 1).
    static int Seconds(float left);
    // What an untranslated text reads with `left` seconds on the countdown.
    static std::string Caption(float left);

    const engine::Ref<engine::Text>& text() const { return _tCountdown; }
    // For a HUD built by code; scenes set it as a field.
    void SetText(engine::Ref<engine::Text> text) { _tCountdown = std::move(text); }

    void Update() override;

private:
    // On a child object of this one, shown only while the countdown runs.
    engine::Ref<engine::Text> _tCountdown;
    int _shownSeconds = -1;  // what the translated caption shows, so it is looked up once a second
};
