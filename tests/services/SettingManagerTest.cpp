/*
 * Drives the settings panel with taps on its buttons and compares what is shown with what the data
 * manager stores. SettingsTest keeps one engine and tree per test; the table tests make an engine
 * for each case, so game time and recorded SDK calls start afresh. Preferences, language and the
 * folder of the language tables are set before the tree is built, because the managers need them
 * while it is being made. Showing the panel and injecting pointers are followed by a frame, in
 * which they take effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PanelsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "services/AdsManager.h"
#include "services/SettingManager.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"

using namespace panelstest;

namespace {

// The tint is the colour of the Image on the button's own object, so the button must carry one.
engine::Color TintOf(const engine::Ref<engine::Button>& button) {
    return button->GetComponent<engine::Image>()->color();
}

struct SettingsTest : ::testing::Test {
    engine::Engine engine;
    QSManager* root = nullptr;
    SettingManager* settings = nullptr;

    // Edits the configuration, builds the tree and leaves settings pointing at its panel manager.
    // English is fixed first, as the language test expects EN and the title "Settings". A failed
    // ASSERT returns from this helper alone, so the calling test would still go on.
    void Make(const std::function<void(QSConfig&)>& edit = {}) {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        root = &MakeServiceTree(edit);
        engine.Frame(FRAME);
        settings = root->settingManager.TryGet();
        ASSERT_TRUE(settings);
    }
    void Open() {
        settings->Show();
        engine.Frame(FRAME);
    }
};

TEST_F(SettingsTest, OpensFromShowAndClosesFromEitherCloseButton) {
    Make();
    EXPECT_FALSE(settings->content->activeSelf()) << "the template holds it closed";
    Open();
    EXPECT_TRUE(settings->content->activeInHierarchy());
    Tap(engine, *settings->bClose);
    EXPECT_FALSE(settings->content->activeSelf());

    Open();
    // The sound button lies inside the panel, so it must take the tap itself; if the background
    // got it too, the panel would close.
    Tap(engine, *settings->bSoundEffect);
    EXPECT_TRUE(settings->content->activeSelf()) << "a tap on the panel does not reach the background";
    engine::Input::InjectPointer(engine::PointerEvent::Down, 0, {624, 200});  // below the panel
    engine::Input::InjectPointer(engine::PointerEvent::Up, 0, {624, 200});
    engine.Frame(FRAME);
    EXPECT_FALSE(settings->content->activeSelf());
}

TEST(SettingManager, TheVersionLabelNamesTheAppTheSdkAndTheSample) {
    struct Case {
        const char* name;
        std::vector<std::string> samples;
        std::string forced;
        std::string suffix;
    };
    // Forcing "b" from {a, b} gives " (1-b)": b stands at index 1, counted from zero. With no
    // samples the label ends after the SDK version.
    const std::vector<Case> cases = {
        {"no samples", {}, "", ""},
        {"a forced sample", {"a", "b"}, "b", " (1-b)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        QSManager& tree = MakeServiceTree([&](QSConfig& config) {
            config.ABSamples = c.samples;
            config.ABForcedSample = c.forced;
        });
        EXPECT_EQ(tree.settingManager->tVersion->text,
                  "v" + engine::Application::version() + "  sdk1.40.0" + c.suffix);
    }
}

TEST(SettingManager, ShowsOnlyTheTogglesTheConfigurationHas) {
    struct Case {
        const char* name;
        bool effects, music, vibration;
        const char* resources;  // the language tables' folder
        bool lang, panel;
    };
    // Kept in a named string because the cases store its c_str() pointer, which is valid while
    // this string lives.
    const std::string one = DROPFORT_FIXTURES_DIR "/panels/one-language";
    // The language button needs more than one language, and the button panel is hidden once
    // nothing is left in it. Languages alone keep it visible in the third case; in the fourth
    // there is neither a toggle nor a second language, so it goes.
    const std::vector<Case> cases = {
        {"everything", true, true, true, DROPFORT_RESOURCES_DIR, true, true},
        {"music only, one language", false, true, false, one.c_str(), false, true},
        {"nothing but languages", false, false, false, DROPFORT_RESOURCES_DIR, true, true},
        {"nothing, one language", false, false, false, one.c_str(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        // The language tables come from `resources`, the panel from the game's resources.
        engine::Resources::SetRoot(c.resources);
        QSManager& tree = MakeBareTree(
            [&](QSConfig& config) {
                config.SoundEffect = c.effects;
                config.SoundMusic = c.music;
                config.Vibration = c.vibration;
            },
            [](engine::GameObject&) {});
        engine::Resources::SetRoot(DROPFORT_RESOURCES_DIR);
        engine::Instantiate(engine::Resources::Load<engine::Prefab>("UI/Panels/Settings"), &tree.transform());
        engine.Frame(FRAME);
        SettingManager& s = *tree.settingManager;
        EXPECT_EQ(s.bSoundEffect->gameObject().activeSelf(), c.effects);
        EXPECT_EQ(s.bSoundMusic->gameObject().activeSelf(), c.music);
        EXPECT_EQ(s.bVibration->gameObject().activeSelf(), c.vibration);
        EXPECT_EQ(s.bLang->gameObject().activeSelf(), c.lang);
        EXPECT_EQ(s.panelBts->activeSelf(), c.panel);
    }
}

TEST_F(SettingsTest, TogglesFlipTheStoredValuesAndTheirTints) {
    Make();
    Open();
    struct Toggle {
        const char* name;
        engine::Ref<engine::Button> button;
        std::function<bool()> stored;
    };
    QSDataManager& data = *root->dataManager;
    // The lambdas read the data manager at the time of the call, so stored() gives the value after
    // a tap and not the one at setup.
    const std::vector<Toggle> toggles = {
        {"effects", settings->bSoundEffect, [&] { return data.GetSoundEffect(); }},
        {"music", settings->bSoundMusic, [&] { return data.GetSoundMusic(); }},
        {"vibration", settings->bVibration, [&] { return data.GetVibration(); }},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(t.stored()) << "on for a new player";
        EXPECT_EQ(TintOf(t.button), SettingManager::COLOR_ON);
        Tap(engine, *t.button);
        EXPECT_FALSE(t.stored());
        EXPECT_EQ(TintOf(t.button), SettingManager::COLOR_OFF);
        // The other two tints must match their own stored values, which catches a tap that
        // recolours the wrong button.
        for (const Toggle& other : toggles) {
            if (other.button == t.button) continue;
            EXPECT_EQ(TintOf(other.button),
                      other.stored() ? SettingManager::COLOR_ON : SettingManager::COLOR_OFF);
        }
        Tap(engine, *t.button);
        EXPECT_TRUE(t.stored());
        EXPECT_EQ(TintOf(t.button), SettingManager::COLOR_ON);
    }
}

TEST_F(SettingsTest, ATintFollowsAValueStoredInAnEarlierSession) {
    // Written before Make so that it is there when the panel first reads it. The panel is not
    // opened, so the tint has to be right from the start; effects have no stored value here and
    // stay on.
    engine::PlayerPrefs::SetInt("SOUNDMUSIC1", 0);
    Make();
    EXPECT_EQ(TintOf(settings->bSoundMusic), SettingManager::COLOR_OFF);
    EXPECT_EQ(TintOf(settings->bSoundEffect), SettingManager::COLOR_ON);
}

TEST_F(SettingsTest, TheMusicTogglePausesAndResumesTheMusic) {
    Make();
    SoundManager& sound = *root->soundManager;
    sound.PlayMusic("Home");
    // Moves the music off its beginning, so that a restart could not pass for a resume.
    engine.Frame(0.3f);
    Open();
    Tap(engine, *settings->bSoundMusic);
    ASSERT_TRUE(sound.musicSource());
    EXPECT_FALSE(sound.musicSource()->isPlaying());
    const float stoppedAt = sound.musicSource()->time();
    // Time spent paused must not move the playback position.
    engine.Frame(0.3f);
    Tap(engine, *settings->bSoundMusic, 0);
    EXPECT_TRUE(sound.musicSource()->isPlaying());
    EXPECT_NEAR(sound.musicSource()->time(), stoppedAt, 1e-4);
}

TEST_F(SettingsTest, SwitchingVibrationOnGivesFeedbackAndOffIsSilent) {
    Make();
    Open();
    sdk::Haptics& haptics = sdk::Sdks::Current().haptics();
    haptics.ClearPlayed();
    Tap(engine, *settings->bVibration);  // off
    EXPECT_EQ(haptics.played().size(), 0u);
    Tap(engine, *settings->bVibration, 0.1f);  // on
    ASSERT_EQ(haptics.played().size(), 1u);
    EXPECT_EQ(haptics.played()[0].preset, sdk::HapticPreset::LightImpact);
}

TEST(SettingManager, TwoQuickTapsOnTheVersionOpenTheMediationDebugger) {
    struct Case {
        const char* name;
        std::vector<float> gaps;  // game time before each tap
        size_t opened;
    };
    // A tap opens the debugger when it follows the previous one closely enough; the limit lies
    // between 0.2 and 0.35 s. Gaps of 0.1 and 0.15 s give 2, because the tap that opened it also
    // serves as the first of the next pair.
    const std::vector<Case> cases = {
        {"one tap", {0.3f}, 0},
        {"two taps 0.2 s apart", {0.3f, 0.2f}, 1},
        {"three taps within 0.25 s", {0.3f, 0.1f, 0.15f}, 2},
        {"taps 0.35 s apart", {0.3f, 0.35f, 0.35f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        QSManager& tree = MakeServiceTree();
        e.Frame(FRAME);
        e.Frame(0.3f);  // well past the start: the first tap counts from game time 0
        tree.settingManager->Show();
        e.Frame(FRAME);
        for (float gap : c.gaps) {
            e.Frame(gap);
            Tap(e, *tree.settingManager->bVersion, 0);
        }
        EXPECT_EQ(Mediation().CountCalls("ShowMediationDebugger"), c.opened);
    }
}

TEST_F(SettingsTest, TheDataPrivacyButtonAsksTheAdsManager) {
    Make();
    Open();
    const size_t before = engine::Browser::opened().size();
    Tap(engine, *settings->bDataPrivacy);
    // Before the SDK reports consent rules, the privacy page is the answer.
    ASSERT_EQ(engine::Browser::opened().size(), before + 1);
    EXPECT_EQ(engine::Browser::opened().back(), AdsManager::DATA_PRIVACY_URL());
}

TEST_F(SettingsTest, TheLanguageButtonCyclesLanguagesWithTheirFlags) {
    Make();
    Open();
    I18nManager& i18n = *root->i18nManager;
    ASSERT_EQ(i18n.GetLanguage(), "EN");
    auto* flag = settings->bLang->GetComponent<engine::Image>();
    EXPECT_EQ(flag->sprite(), engine::Resources::Load<engine::Sprite>("Sprites/I18n/EN"));
    engine::Text* title =
        settings->content->transform().Find("Panel/Title")->gameObject().GetComponent<engine::Text>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, "Settings");

    const std::vector<std::string>& codes = i18n.GetLanguages();
    // The test steps to the entry after EN, so EN must be present and not last; wrapping round is
    // covered by the test with the unflagged languages.
    const auto en = std::find(codes.begin(), codes.end(), "EN");
    ASSERT_TRUE(en != codes.end() && en + 1 != codes.end());
    const std::string next = *(en + 1);
    Tap(engine, *settings->bLang);
    EXPECT_EQ(i18n.GetLanguage(), next);
    EXPECT_EQ(flag->sprite(), engine::Resources::Load<engine::Sprite>("Sprites/I18n/" + next));
    EXPECT_EQ(title->text, i18n.GetString("Settings"));
    // Guards the comparison above, which would also hold if the new language left the title in
    // English.
    EXPECT_NE(title->text, "Settings") << next << " translates the title";
}

TEST(SettingManager, ALanguageWithoutAFlagShowsNoFlagAndIsLoggedOnce) {
    engine::Engine engine;
    engine::LogCapture log;
    // Two languages, EO and LA, for which the game has no flag.
    engine::Resources::SetRoot(DROPFORT_FIXTURES_DIR "/panels/unflagged");
    // Stored before the tree is built, so the first language is EO and the two taps below go to LA
    // and back.
    engine::PlayerPrefs::SetString("LANGUAGE1", "EO");
    QSManager& tree = MakeBareTree();
    engine::Resources::SetRoot(DROPFORT_RESOURCES_DIR);
    engine::Instantiate(engine::Resources::Load<engine::Prefab>("UI/Panels/Settings"), &tree.transform());
    engine.Frame(FRAME);
    SettingManager& s = *tree.settingManager;
    s.Show();
    engine.Frame(FRAME);
    ASSERT_TRUE(s.bLang->gameObject().activeInHierarchy());
    auto* flag = s.bLang->GetComponent<engine::Image>();
    EXPECT_FALSE(flag->sprite());
    EXPECT_EQ(flag->color().a, 0.0f) << "nothing drawn in its place";
    Tap(engine, *s.bLang);  // LA
    Tap(engine, *s.bLang);  // EO again
    EXPECT_EQ(tree.dataManager->GetLanguage(), "EO") << "the button still works";
    EXPECT_FALSE(flag->sprite());
    // EO is shown twice, on opening and after the second tap, yet its missing flag is logged once.
    EXPECT_EQ(log.Count("Sprites/I18n/EO"), 1u);
    EXPECT_EQ(log.Count("Sprites/I18n/LA"), 1u);
}

}  // namespace
