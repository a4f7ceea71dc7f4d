/*
 * Wires the settings panel to the services behind it. Awake registers the panel with the root
 * manager, hides the toggles the configuration lacks and fills the version label; Start decides on
 * the language button and attaches the remaining click handlers. A toggle click flips the stored
 * value first and then repaints through UpdateIHM, which reads that value back, so the tint
 * follows the data and not the click.
 */
#include "services/SettingManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "sdk/Sdks.h"
#include "services/ABTestingManager.h"
#include "services/AdsManager.h"
#include "services/I18nManager.h"
#include "services/QSConfig.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"

DF_REFLECT(SettingManager, "SettingManager") {
    type.Base<BaseManager>();
    type.Field("content", &SettingManager::content);
    type.Field("bClose", &SettingManager::bClose);
    type.Field("bCloseBlackBG", &SettingManager::bCloseBlackBG);
    type.Field("bDataPrivacy", &SettingManager::bDataPrivacy);
    type.Field("bSoundEffect", &SettingManager::bSoundEffect);
    type.Field("bSoundMusic", &SettingManager::bSoundMusic);
    type.Field("bVibration", &SettingManager::bVibration);
    type.Field("panelBts", &SettingManager::panelBts);
    type.Field("bLang", &SettingManager::bLang);
    type.Field("tVersion", &SettingManager::tVersion);
    type.Field("bVersion", &SettingManager::bVersion);
}

// Reads qsConfig and abTestingManager through the root, so both must be set there before this
// runs.
void SettingManager::Awake() {
    QSManager& root = *qsManager();
    root.settingManager = this;
    const QSConfig& config = *root.qsConfig;
    bSoundEffect->gameObject().SetActive(config.SoundEffect);
    bSoundMusic->gameObject().SetActive(config.SoundMusic);
    bVibration->gameObject().SetActive(config.Vibration);
    // Hidden until Start has counted the languages; with one or none it stays hidden.
    bLang->gameObject().SetActive(false);

    std::string label = "v" + engine::Application::version() + "  sdk" + QSConfig::VERSION;
    const std::string sample = root.abTestingManager->GetPlayerSample();
    // With version 1.2, QSConfig::VERSION 3.4 and sample B the label reads "v1.2  sdk3.4 (B)"; an
    // empty sample drops the parentheses.
    if (!sample.empty()) label += " (" + sample + ")";
    tVersion->text = label;
    bVersion->onClick.Add(this, &SettingManager::OnVersionTap);
}

// Each tap becomes the new reference for the next one, so three quick taps count as two pairs:
// taps at 10.0, 10.2 and 10.4 s open the debugger twice.
void SettingManager::OnVersionTap() {
    const float now = engine::Time::time();
    if (now - _versionLastClick < VERSION_DOUBLE_TAP)
        sdk::Sdks::Current().mediation().ShowMediationDebugger();
    _versionLastClick = now;
}

void SettingManager::Start() {
    QSManager& root = *qsManager();
    if (root.i18nManager->GetLanguages().size() > 1) {
        bLang->gameObject().SetActive(true);
        ShowCurrentFlag();
        bLang->onClick.Add(this, [this] {
            qsManager()->i18nManager->NextLanguages();
            ShowCurrentFlag();
        });
    }
    // Has to come after the language button is settled, because the button panel is shown when at
    // least one of these four is active.
    panelBts->SetActive(bSoundEffect->gameObject().activeSelf() || bSoundMusic->gameObject().activeSelf() ||
                        bVibration->gameObject().activeSelf() || bLang->gameObject().activeSelf());

    bClose->onClick.Add(this, [this] { content->SetActive(false); });
    bCloseBlackBG->onClick.Add(this, [this] { content->SetActive(false); });
    bDataPrivacy->onClick.Add(this, [] { qsManager()->adsManager->DisplayGDPR(); });
    bSoundEffect->onClick.Add(this, [this] {
        qsManager()->dataManager->ToggleSoundEffect();
        UpdateIHM();
    });
    bSoundMusic->onClick.Add(this, [this] {
        QSManager& r = *qsManager();
        r.dataManager->ToggleSoundMusic();
        // Needs the toggle already flipped: it reads the stored value to choose between resuming
        // and pausing.
        r.soundManager->CheckStartStopMusic();
        UpdateIHM();
    });
    bVibration->onClick.Add(this, [this] {
        QSManager& r = *qsManager();
        r.dataManager->ToggleVibration();
        // After the flip: switching on gives feedback, switching off is silent.
        r.vibrationManager->LightImpact(0.03f, "");
        UpdateIHM();
    });
    UpdateIHM();
}

void SettingManager::Show() { content->SetActive(true); }

void SettingManager::UpdateIHM() {
    const QSManager& root = *qsManager();
    const QSConfig& config = *root.qsConfig;
    const QSDataManager& data = *root.dataManager;
    // The configuration tests match those in Awake, so a toggle hidden there is not tinted either.
    if (config.SoundEffect) Tint(bSoundEffect, data.GetSoundEffect());
    if (config.SoundMusic) Tint(bSoundMusic, data.GetSoundMusic());
    if (config.Vibration) Tint(bVibration, data.GetVibration());
}

// A button without an Image component is left as it is.
void SettingManager::Tint(const engine::Ref<engine::Button>& button, bool on) {
    if (auto* image = button->GetComponent<engine::Image>()) image->SetColor(on ? COLOR_ON : COLOR_OFF);
}

void SettingManager::ShowCurrentFlag() {
    auto* image = bLang->GetComponent<engine::Image>();
    if (!image) return;
    std::shared_ptr<engine::Sprite> flag = qsManager()->i18nManager->GetCurrentStrite();
    // Without a flag the button keeps its place and stays tappable, but shows nothing.
    engine::Color c = image->color();
    c.a = flag ? 1.0f : 0.0f;
    image->SetColor(c);
    // The pointer is moved away here, so the alpha above has to be chosen first.
    image->SetSprite(std::move(flag));
}
