/*
 * Drives the banner and the privacy panel the way a player would, on a launched service tree with
 * a scripted ad SDK, and checks what is shown, stored and passed on. DisplayGDPR either opens the
 * panel or, outside the consent region, the policy page; taps then walk its three steps until an
 * answer closes it. That answer goes to the preferences, the ad SDK and the attribution services,
 * and the banner returns if it was shown before. Tests that loop over cases give each one its own
 * install, because answers persist in the preferences file. The later tests cover the partner list
 * and the translated panel texts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Browser.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/AnalyticsManager.h"
#include "services/GdprManager.h"
#include "services/I18nElement.h"
#include "services/I18nManager.h"
#include "services/MmpManager.h"
#include "services/TenjinManager.h"
#include "tests/sdk/SdkTestSupport.h"
#include "tests/services/ServiceHarness.h"
#include "tests/support/UiRect.h"
#include "tests/support/UiTap.h"

using namespace servicetest;

namespace {

class BannerConsent : public ::testing::Test {
protected:
    TempDir folder;

    // Launches on the fixture's own preferences file and brings the SDK up, by default in the
    // consent region. A second call within one test would find what the first one stored, so tests
    // with several launches make their own TempDir instead.
    std::unique_ptr<Launch> Start(sdk::ConsentDialogState consent = sdk::ConsentDialogState::Applies,
                                  std::function<void(QSConfig&)> configure = {}) {
        auto app =
            std::make_unique<Launch>(folder.File("prefs.sqlite3"), LaunchOptions{std::move(configure)});
        app->InitializeSdk(consent);
        return app;
    }
    static GdprManager& Panel(Launch& app) { return *app.root->gdprManager; }
    // Needs both sides to agree: the SDK has the banner showing and the game's own banner object
    // is active.
    static bool BannerShown(Launch& app) {
        return app.ads->bannerShown(app.BannerKey()) && app.Ads().iBanner->gameObject().activeSelf();
    }
    // The step pages shown, as "1", "2", "3"; "" when the panel is closed.
    static std::string Steps(Launch& app) {
        GdprManager& p = Panel(app);
        // The canvas is checked first, so a closed panel reads as "" whatever state its pages were
        // left in.
        if (!p.canvas->activeInHierarchy()) return "";
        // Digits are appended, not chosen: two pages open at once would read "12" and fail a
        // comparison with "1" or "2".
        std::string out;
        if (p.step1->activeInHierarchy()) out += "1";
        if (p.step2->activeInHierarchy()) out += "2";
        if (p.step3->activeInHierarchy()) out += "3";
        return out;
    }
    // A player's tap on a button of the panel.
    static void Tap(Launch& app, const engine::Ref<engine::Button>& button) {
        app.Frame();  // laid out
        dropfort::test::Tap(app.engine, *button);
    }
};

TEST_F(BannerConsent, BannerIsCreatedAtTheBottomAndShownOnInitOnlyWhenConfigured) {
    for (bool displayOnInit : {true, false}) {
        TempDir install;
        // Declared inside the loop so that the second configuration starts from an empty
        // preferences file.
        Launch app(install.File("prefs.sqlite3"),
                   {[&](QSConfig& c) { c.BannerDisplayOnInit = displayOnInit; }});
        EXPECT_FALSE(app.Ads().iBanner->gameObject().activeSelf()) << "hidden until the SDK is up";
        app.InitializeSdk();
        const auto* create = app.ads->LastCall("CreateBanner");
        ASSERT_TRUE(create);
        EXPECT_EQ(create->arg, app.BannerKey());
        EXPECT_EQ(create->extra, "BottomCenter MY_BANNER_PLACEMENT");
        EXPECT_EQ(BannerShown(app), displayOnInit);
        // bannerHide() is the wish to keep the banner hidden, so it is the inverse of the
        // configured display on init.
        EXPECT_EQ(app.Ads().bannerHide(), !displayOnInit);

        // An explicit request shows the banner even when the configuration kept it hidden on init,
        // so both passes must end up shown here and hidden again below.
        app.Ads().HideBanner(false);
        EXPECT_TRUE(BannerShown(app));
        app.Ads().HideBanner(true);
        EXPECT_FALSE(app.ads->bannerShown(app.BannerKey()));
        EXPECT_FALSE(app.Ads().iBanner->gameObject().activeSelf());
    }
}

// InitializeSdk is deliberately not called: the request must log one warning, make no ShowBanner
// call and leave the banner object inactive.
TEST_F(BannerConsent, BannerBeforeTheSdkIsUpOnlyWarns) {
    Launch app(folder.File("prefs.sqlite3"));
    engine::LogCapture log;
    app.Ads().HideBanner(false);
    EXPECT_EQ(log.Count("[Ludokit][CONFIG][Ads] not init"), 1u);
    EXPECT_EQ(app.ads->CountCalls("ShowBanner"), 0u);
    EXPECT_FALSE(app.Ads().iBanner->gameObject().activeSelf());
}

TEST_F(BannerConsent, BannerLoadsClicksAndRevenueGoToTheSession) {
    auto app = Start();
    const std::string key = app->BannerKey();
    sdk::AdInfo paid;
    paid.revenue = 0.0008;
    // The callbacks fire inside Deliver, and the session is read only once it has returned.
    app->Deliver([&](sdk::ScriptedMediation& m) {
        m.FireLoaded(sdk::AdFormat::Banner, key);
        m.FireLoaded(sdk::AdFormat::Banner, key);
        m.FireClicked(sdk::AdFormat::Banner, key);
        m.FireRevenuePaid(sdk::AdFormat::Banner, key, paid);
    });
    SessionData& session = app->root->analyticsManager->GetSession();
    // Every load counts as a show, so the two loads above give 2, while the one paid callback
    // gives a single revenue record.
    EXPECT_EQ(session.events["banner_show"], 2);
    EXPECT_EQ(session.events["banner_click"], 1);
    ASSERT_EQ(session.ads_banner.size(), 1u);
    EXPECT_EQ(session.ads_banner[0].placement, "");
    EXPECT_FLOAT_EQ(session.ads_banner[0].revenue, 0.0008f);
}

TEST_F(BannerConsent, OutsideTheConsentRegionTheButtonOpensThePrivacyPolicyPage) {
    // An unknown region is treated like one where consent does not apply: the policy page opens
    // and the panel stays closed.
    for (auto state : {sdk::ConsentDialogState::DoesNotApply, sdk::ConsentDialogState::Unknown}) {
        TempDir install;
        Launch app(install.File("prefs.sqlite3"));
        app.InitializeSdk(state);
        app.Ads().DisplayGDPR();
        // The whole list is compared, so each pass must open exactly one page and start with none
        // left from the pass before.
        EXPECT_EQ(engine::Browser::opened(), std::vector<std::string>{AdsManager::DATA_PRIVACY_URL()});
        EXPECT_EQ(Steps(app), "");
        // The banner stays up here, unlike when the panel opens and hides it.
        EXPECT_TRUE(BannerShown(app));
    }
    EXPECT_EQ(AdsManager::DATA_PRIVACY_URL(), "https://quarlstone.example/privacy-policy");
}

TEST_F(BannerConsent, StepsFollowTheButtonsAndOnlyAnAnswerClosesThePanel) {
    auto app = Start();
    GdprManager& panel = Panel(*app);
    EXPECT_EQ(Steps(*app), "");
    app->Ads().DisplayGDPR();
    EXPECT_EQ(Steps(*app), "1");
    // Each pair is a button and the step expected after it. The path goes back from step 3 to 2
    // and forward again, so Back is shown to leave the panel usable; only the last button empties
    // the result.
    const std::vector<std::pair<engine::Ref<engine::Button>, std::string>> path = {
        {panel.bS1No, "2"},   {panel.bS2Next, "3"},  {panel.bS3Back, "2"},
        {panel.bS2Next, "3"}, {panel.bS3Accept, ""},
    };
    for (const auto& [button, after] : path) {
        Tap(*app, button);
        EXPECT_EQ(Steps(*app), after) << button->name();
    }
    // Inside the consent region the panel takes the place of the web page, so no page may have
    // opened on the way.
    EXPECT_TRUE(engine::Browser::opened().empty());
}

TEST_F(BannerConsent, AcceptStoresBothConsentsAndStepThreeStoresTheToggles) {
    // Buttons are given by name because the table is built before any launch; the map in the loop
    // turns the names into the buttons of that launch's panel.
    struct Case {
        const char* name;
        std::vector<const char*> taps;  // buttons of the panel, in order
        bool analyticsOn, adsOn;        // toggles set before the last tap
        bool storedAnalytics, storedAds;
    };
    // Both Accept cases leave the toggles off and still expect true for both answers, which shows
    // that Accept ignores the toggles. The step 3 cases expect exactly what the toggles say, with
    // mixed values to catch the two being swapped.
    const Case cases[] = {
        {"accept on step 1", {"bS1Accept"}, false, false, true, true},
        {"accept on step 2", {"bS1No", "bS2Accept"}, false, false, true, true},
        {"step 3, both off", {"bS1No", "bS2Next", "bS3Accept"}, false, false, false, false},
        {"step 3, analytics only", {"bS1No", "bS2Next", "bS3Accept"}, true, false, true, false},
        {"step 3, ads only", {"bS1No", "bS2Next", "bS3Accept"}, false, true, false, true},
    };
    for (const Case& c : cases) {
        TempDir install;
        Launch app(install.File("prefs.sqlite3"));
        app.InitializeSdk(sdk::ConsentDialogState::Applies);
        GdprManager& panel = Panel(app);
        const std::map<std::string, engine::Ref<engine::Button>> buttons = {{"bS1Accept", panel.bS1Accept},
                                                                            {"bS1No", panel.bS1No},
                                                                            {"bS2Accept", panel.bS2Accept},
                                                                            {"bS2Next", panel.bS2Next},
                                                                            {"bS3Accept", panel.bS3Accept}};
        app.Ads().DisplayGDPR();
        for (size_t i = 0; i < c.taps.size(); ++i) {
            // Set only before the last tap, when the panel is already open: opening it loads the
            // stored answers onto the toggles and would overwrite earlier values.
            if (i + 1 == c.taps.size()) {
                panel.togAnalytics->SetIsOn(c.analyticsOn);
                panel.togAds->SetIsOn(c.adsOn);
            }
            Tap(app, buttons.at(c.taps[i]));
        }
        EXPECT_EQ(Steps(app), "") << c.name;
        EXPECT_EQ(app.Data().GetGdprAnalytics(), c.storedAnalytics) << c.name;
        EXPECT_EQ(app.Data().GetGdprAds(), c.storedAds) << c.name;
        // The SDK is given the ads answer, not the analytics one: "step 3, analytics only" must
        // leave it without consent.
        EXPECT_EQ(app.ads->hasUserConsent(), c.storedAds) << c.name << ": consent passed to the SDK again";
    }
}

// The attribution services follow each answer of the panel: a refusal of analytics stops their
// events, a later Accept lets them through again.
TEST_F(BannerConsent, AnswersOfThePanelReachTheAttributionServices) {
    // One launch serves all four answers, so each must override the one stored before it.
    auto app = Start();
    GdprManager& panel = Panel(*app);
    MmpManager& mmps = *app->root->mmpManager;
    auto& tenjin = dynamic_cast<sdk::AttributionJournal&>(*mmps.tenjinManager->tenjin());
    // Sent before any answer exists; it gets through, as no refusal is stored.
    mmps.SendEvent("before");

    struct Answer {
        const char* name;
        std::vector<engine::Ref<engine::Button>> taps;
        bool analyticsOn, adsOn;  // the toggles of step 3
        bool eventSent;
    };
    // Only the analytics toggle decides whether events are sent: "ads refused" still sends,
    // "analytics refused" does not, although ads are allowed there.
    const Answer answers[] = {
        {"analytics refused", {panel.bS1No, panel.bS2Next, panel.bS3Accept}, false, true, false},
        {"ads refused", {panel.bS1No, panel.bS2Next, panel.bS3Accept}, true, false, true},
        {"both refused", {panel.bS1No, panel.bS2Next, panel.bS3Accept}, false, false, false},
        {"accept", {panel.bS1Accept}, false, false, true},
    };
    // Grows with each answer that lets events through and ends as "before", "ads refused",
    // "accept". Since the whole list is compared, an event held back earlier must not turn up
    // after the later consent.
    std::vector<std::string> expected{"before"};
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        app->Ads().DisplayGDPR();
        for (const auto& button : a.taps) {
            // Reached only on paths that end on step 3; the plain accept never touches the
            // toggles.
            if (button == panel.bS3Accept) {
                panel.togAnalytics->SetIsOn(a.analyticsOn);
                panel.togAds->SetIsOn(a.adsOn);
            }
            Tap(*app, button);
        }
        EXPECT_EQ(tenjin.optedIn(), a.eventSent);
        mmps.SendEvent(a.name);
        if (a.eventSent) expected.push_back(a.name);
        EXPECT_EQ(app->AttributionEvents(), expected);
    }
}

TEST_F(BannerConsent, PanelOpensWithTheStoredAnswersOnItsToggles) {
    auto app = Start();
    // Stored before the panel opens, with opposite values, so that a swap of the two toggles would
    // show.
    app->Data().SetGdprAnalytics(false);
    app->Data().SetGdprAds(true);
    app->Ads().DisplayGDPR();
    EXPECT_FALSE(Panel(*app).togAnalytics->isOn());
    EXPECT_TRUE(Panel(*app).togAds->isOn());
    Tap(*app, Panel(*app).bS1No);
    Tap(*app, Panel(*app).bS2Next);
    // Step 3 has just become visible; a frame lays it out so that the toggle's screen rectangle is
    // valid for the tap.
    app->Frame();
    dropfort::test::TapAt(app->engine, dropfort::test::ScreenRectOf(*Panel(*app).togAnalytics).center());
    // The toggle opened off, from the stored refusal, so a single press must turn it on.
    EXPECT_TRUE(Panel(*app).togAnalytics->isOn()) << "the toggle is pressed like any control";
}

TEST_F(BannerConsent, BannerHidesWhileThePanelIsOpenOnlyIfItWasShown) {
    for (bool bannerShown : {true, false}) {
        TempDir install;
        Launch app(install.File("prefs.sqlite3"),
                   {[&](QSConfig& c) { c.BannerDisplayOnInit = bannerShown; }});
        app.InitializeSdk(sdk::ConsentDialogState::Applies);
        app.Ads().DisplayGDPR();
        EXPECT_FALSE(BannerShown(app));
        Tap(app, Panel(app).bS1Accept);
        // Closing the panel restores the earlier state and does not simply show the banner: one
        // that was hidden before the panel opened stays hidden.
        EXPECT_EQ(BannerShown(app), bannerShown);
    }
}

TEST_F(BannerConsent, PartnersWithAButtonAreListedInOrderAndOpenTheirPages) {
    auto app = Start();
    GdprManager& panel = Panel(*app);
    const auto& buttons = panel.privacyButtons();
    // The default list has 19 partners; the three checked as hidden below get no button, which
    // leaves 16.
    ASSERT_EQ(buttons.size(), 16u);
    std::vector<std::string> labels;
    for (const auto& b : buttons) {
        EXPECT_TRUE(b->gameObject().activeSelf());
        EXPECT_TRUE(b->transform().parent() == &*panel.gridPrivacies);
        // The panel is still closed at this point, so the search has to include inactive objects.
        labels.push_back(b->GetComponentInChildren<engine::Text>(true)->text);
    }
    for (const char* hidden : {"Amazon", "Smaato", "TapJoy"})
        EXPECT_EQ(std::count(labels.begin(), labels.end(), hidden), 0) << hidden;
    EXPECT_EQ(labels.front(), "Quarlstone");
    EXPECT_EQ(labels.back(), "Vungle");

    app->Ads().DisplayGDPR();
    Tap(*app, panel.bS1No);
    Tap(*app, panel.bS2Next);
    // Both taps happen on step 3: opening a partner's page must leave the panel open, or the
    // second button could not be reached.
    Tap(*app, buttons[0]);
    Tap(*app, buttons[1]);
    EXPECT_EQ(engine::Browser::opened(),
              (std::vector<std::string>{AdsManager::DATA_PRIVACY_URL(),
                                        "https://quarlstone.example/privacy-policy/partners/adcolony"}));
}

TEST_F(BannerConsent, PartnerLinksAreSettings) {
    engine::Engine engine;
    // Only one partner is overridden. Entry 1 must take the new link while entry 3 keeps its
    // default, so the setting is merged partner by partner and does not replace the whole list.
    ASSERT_EQ(engine::Settings::Override(GdprManager::LINKS_SETTING,
                                         R"({"AdColony":"https://adcolony.example/p"})"),
              "");
    const auto privacies = GdprManager::DefaultPrivacies();
    ASSERT_EQ(privacies.size(), 19u);
    EXPECT_EQ(privacies[1].label, "AdColony");
    EXPECT_EQ(privacies[1].link, "https://adcolony.example/p");
    EXPECT_EQ(privacies[3].link, "https://quarlstone.example/privacy-policy/partners/applovin");
}

// Every text of the panel shows the stored language's translation, the product name put in
// after it (the tables' keys keep "[GAME]"), and follows a change of language.
TEST_F(BannerConsent, PanelIsInThePlayersLanguageWithTheProductNameInItsTexts) {
    const std::string product = engine::Application::productName();
    // Builds the expected text by replacing each placeholder, 6 characters long, with the product
    // name. The search resumes where the name was inserted, so it relies on the name not
    // containing the placeholder itself.
    const auto named = [&](std::string text) {
        for (size_t at = text.find("[GAME]"); at != std::string::npos; at = text.find("[GAME]", at))
            text.replace(at, 6, product);
        return text;
    };
    // Exact titles for three languages, as a check against fixed text; the other languages are
    // compared only with their tables.
    const std::map<std::string, std::string> titles = {
        {"DE", "Deine Privatsph\u00e4re"}, {"EN", "Your privacy"}, {"FR", "Votre vie priv\u00e9e"}};
    for (const char* language : {"DE", "EN", "ES", "FR", "IT", "NL", "PT"}) {
        SCOPED_TRACE(language);
        // The language is written by a temporary Launch that ends before app opens the same file,
        // so app starts with the language already stored.
        TempDir install;
        { Launch(install.File("prefs.sqlite3")).Data().SetLanguage(language); }
        Launch app(install.File("prefs.sqlite3"));
        I18nManager& languages = *app.root->i18nManager;
        ASSERT_EQ(languages.GetLanguage(), language);
        GdprManager& panel = Panel(app);
        panel.ShowStep3();  // the player's way through the panel
        panel.ShowStep2();
        panel.Show([] {});
        size_t translated = 0;
        // Inactive objects are included, so the texts of all three pages are checked while only
        // step 1 is showing.
        for (engine::Text* text : panel.canvas->GetComponentsInChildren<engine::Text>(true)) {
            if (text->transform().IsChildOf(*panel.gridPrivacies)) continue;  // partners' names
            auto* element = text->GetComponent<I18nElement>();
            ASSERT_TRUE(element) << text->text << ": every text of the panel is translated";
            ++translated;
            EXPECT_EQ(text->text, named(languages.GetString(element->key()))) << element->key();
            EXPECT_EQ(text->text.find("[GAME]"), std::string::npos) << text->text;
            // The keys are the English texts, so in English a translation equal to its key is
            // correct; in any other language it means the entry was not translated.
            if (std::string(language) != "EN") {
                EXPECT_NE(text->text, named(element->key())) << "left in English";
            }
        }
        // Guards the loop above: texts that were not found, or were skipped by mistake, would
        // otherwise pass unnoticed.
        EXPECT_EQ(translated, 14u);
        if (auto title = titles.find(language); title != titles.end()) {
            EXPECT_EQ(panel.step1->GetComponentInChildren<engine::Text>(true)->text, title->second);
        }
        for (const auto& body : panel.texts) {
            // The key must keep its placeholder although the shown text has the name: a key with
            // the name already put in would no longer match the tables after a change of language.
            EXPECT_NE(body->GetComponent<I18nElement>()->key().find("[GAME]"), std::string::npos);
            EXPECT_NE(body->text.find(product), std::string::npos) << body->text;
        }

        // Changed while the panel is open, so the texts have to be translated and have the name
        // put in again without the panel being reopened.
        languages.NextLanguages();
        for (const auto& body : panel.texts) {
            EXPECT_EQ(body->text, named(languages.GetString(body->GetComponent<I18nElement>()->key())))
                << "after the change to " << languages.GetLanguage();
        }
    }
}

TEST_F(BannerConsent, ProductNameReplacesEveryPlaceholderOfThePanelTexts) {
    auto app = Start();
    const auto& texts = Panel(*app).texts;
    // With no texts the loop would check nothing and the test would pass.
    ASSERT_FALSE(texts.empty());
    for (const auto& t : texts) {
        EXPECT_EQ(t->text.find("[GAME]"), std::string::npos) << t->text;
        size_t count = 0;
        // Counts the occurrences of the name; each panel text has two, so replacing only the first
        // placeholder would give 1 and fail.
        for (size_t at = t->text.find("Dropfort"); at != std::string::npos;
             at = t->text.find("Dropfort", at + 1))
            ++count;
        EXPECT_EQ(count, 2u) << t->text;
    }
}

}  // namespace
