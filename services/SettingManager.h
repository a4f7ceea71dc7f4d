#pragma once
// The settings panel: toggles for sound effects, music and vibration, a language button, a
// data-privacy button, two ways to close, and a version label. The panel's objects are set on
// its template (UI/Panels/Settings); `content` is held inactive there, Show activates it and
// either close button deactivates it.
//
// The configuration decides which toggles exist (SoundEffect, SoundMusic, Vibration); the
// language button shows when more than one language is loaded, with the current language's
// flag. A toggle's button is tinted COLOR_ON while its option is on and COLOR_OFF while off.
// Two taps on the version label within 0.3 s of game time open the ad-mediation SDK's
// mediation debugger.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/BaseManager.h"

class SettingManager : public BaseManager {
public:
    DF_REFLECTED(SettingManager);
    static constexpr int EXECUTION_ORDER = -10;

    static constexpr engine::Color COLOR_ON{1, 1, 1, 1};
    static constexpr engine::Color COLOR_OFF{0.7f, 0.7f, 0.7f, 1};
    // Seconds of game time between two taps on the version label that open the debugger.
    static constexpr float VERSION_DOUBLE_TAP = 0.3f;

    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Button> bClose;
    engine::Ref<engine::Button> bCloseBlackBG;
    engine::Ref<engine::Button> bDataPrivacy;
    engine::Ref<engine::Button> bSoundEffect;
    engine::Ref<engine::Button> bSoundMusic;
    engine::Ref<engine::Button> bVibration;
    engine::Ref<engine::GameObject> panelBts;
    engine::Ref<engine::Button> bLang;
    engine::Ref<engine::Text> tVersion;
    engine::Ref<engine::Button> bVersion;

    // Opens the panel (the home menu's settings button).
    void Show();
    // Brings the toggles' tints in line with the stored values.
    void UpdateIHM();

protected:
    void Awake() override;
    void Start() override;

private:
    void OnVersionTap();
    void ShowCurrentFlag();
    static void Tint(const engine::Ref<engine::Button>& button, bool on);

    float _versionLastClick = 0;
};
