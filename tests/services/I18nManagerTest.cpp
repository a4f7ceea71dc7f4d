/*
 * Covers the language service: which tables load, which language is chosen first and next, how a
 * key is looked up, and how texts and flags follow. Resource root, system language and stored code
 * are set first, and then a tree is built whose services read them as they are created. From there
 * a language change goes through the manager, which stores the code, refreshes the registered
 * texts and then raises onChange. The stored code and the language in use can differ: without a
 * table for the code, the manager reports EN.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "services/I18nElement.h"

using namespace panelstest;
using engine::SystemLanguage;

namespace {

// Tables DE, EN and FR (in that load order) among three broken files, a base file for FR and a
// broken one for DE; flags for DE and EN only.
constexpr const char* LANGUAGES = DROPFORT_FIXTURES_DIR "/panels/languages";

// `root` is null until Make has run, so Tables and Stored may not be called before. `engine` is
// declared first and so outlives `log`.
struct I18nTest : ::testing::Test {
    engine::Engine engine;
    engine::LogCapture log;
    QSManager* root = nullptr;

    // The tree of the fixture tables, with `stored` as the stored language ("" for none) and
    // the device speaking `system`.
    I18nManager& Make(const std::string& stored = "FR", SystemLanguage system = SystemLanguage::English) {
        // All of this comes before the tree, which loads the tables and picks the language while
        // it is built; no frame is stepped here.
        engine::Resources::SetRoot(LANGUAGES);
        engine::Application::SetSystemLanguage(system);
        // For "" nothing is written: the preference is absent, not empty.
        if (!stored.empty()) engine::PlayerPrefs::SetString("LANGUAGE1", stored);
        root = &MakeBareTree();
        return *root->i18nManager;
    }
    I18nResourcesManager& Tables() { return *root->i18nManager->i18NResourcesManager; }
    // The raw code from the data service, without the manager's fallback to EN.
    std::string Stored() { return root->dataManager->GetLanguage(); }
};

TEST_F(I18nTest, LoadsTheTablesInOrderAndSkipsFilesThatAreNotObjectsOfStrings) {
    Make();
    EXPECT_EQ(Tables().languages(), (std::vector<std::string>{"DE", "EN", "FR"}));
    EXPECT_EQ(Tables().i18ns.size(), 3u);
    for (const char* bad : {"I18n/Broken", "I18n/NotAnObject", "I18n/Numbers", "I18nBase/DE"}) {
        EXPECT_EQ(
            log.Count(std::string("[QSManager.i18nManager] ") + bad + " is not a JSON object of strings"), 1u)
            << bad;
    }
    EXPECT_EQ(Tables().GetString("Play", "DE"), "Spielen")
        << "a broken base file leaves the language's own table";
    EXPECT_FALSE(Tables().GetStrings("Numbers"));
}

TEST_F(I18nTest, TheBaseFileFillsInWhatTheLanguagesOwnFileLacks) {
    Make();
    EXPECT_EQ(Tables().GetString("Only in base", "FR"), "Seulement dans la base");
    EXPECT_EQ(Tables().GetString("Play", "FR"), "Jouer") << "the game's own file wins";
    EXPECT_EQ(root->i18nManager->GetString("Only in base"), "Seulement dans la base");
    // Dropping the complaints about the broken files leaves the count below to the one failed
    // lookup.
    log.Clear();
    EXPECT_EQ(Tables().GetString("Only in base", "DE"), "Only in base")
        << "another language's base is not used";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(I18nTest, LookupsFallBackToTheKey) {
    I18nManager& i18n = Make("DE");
    EXPECT_EQ(i18n.GetString("Play"), "Spielen");
    log.Clear();
    EXPECT_EQ(i18n.GetString("Nope"), "Nope");
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message,
              "[QSManager.i18nManager] Couldn't find the DE translation for \"Nope\"");
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);

    i18n.SetLanguage("FR");
    EXPECT_EQ(i18n.GetString("Settings"), "Settings") << "an empty translation shows the key";

    // JA has no table, while DE had one without the key: that is why "Nope" was logged as an error
    // and the lookup below is not.
    i18n.SetLanguage("JA");
    log.Clear();
    EXPECT_EQ(i18n.GetLanguage(), "EN") << "a stored language without a table reads as EN";
    EXPECT_EQ(Stored(), "JA");
    EXPECT_EQ(i18n.GetString("Play"), "Play") << "lookups still use the stored code";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "no table, no complaint";
}

TEST(I18nManager, TheFirstLanguageComesFromTheSystemLanguage) {
    // Several languages share a code, such as Catalan and Basque with ES, and Hebrew and
    // Indonesian use the older codes IW and IN. Most of these codes have no table in the fixtures:
    // the first choice does not depend on the tables loaded.
    const std::vector<std::pair<SystemLanguage, std::string>> cases = {
        {SystemLanguage::Catalan, "ES"},           {SystemLanguage::Basque, "ES"},
        {SystemLanguage::Spanish, "ES"},           {SystemLanguage::Ukrainian, "RU"},
        {SystemLanguage::Belarusian, "RU"},        {SystemLanguage::French, "FR"},
        {SystemLanguage::Portuguese, "PT"},        {SystemLanguage::Hebrew, "IW"},
        {SystemLanguage::Indonesian, "IN"},        {SystemLanguage::SerboCroatian, "SH"},
        {SystemLanguage::ChineseSimplified, "ZH"}, {SystemLanguage::ChineseTraditional, "ZH"},
        {SystemLanguage::Unknown, "EN"},
    };
    for (const auto& [system, code] : cases) {
        SCOPED_TRACE(engine::EnumToString(system));
        // A stored language wins over the system's, so each case needs a fresh engine, with no
        // code left by the one before.
        engine::Engine engine;
        engine::Resources::SetRoot(LANGUAGES);
        engine::Application::SetSystemLanguage(system);
        QSManager& root = MakeBareTree();
        EXPECT_EQ(root.dataManager->GetLanguage(), code);
        EXPECT_TRUE(root.dataManager->HasLanguage());
    }
}

TEST_F(I18nTest, AStoredLanguageStaysWhateverTheSystemSpeaks) {
    I18nManager& i18n = Make("DE", SystemLanguage::Italian);
    EXPECT_EQ(Stored(), "DE");
    i18n.InitLanguage();
    EXPECT_EQ(Stored(), "DE");
}

TEST(I18nManager, NextLanguagesCyclesThroughTheLoadedTables) {
    struct Case {
        const char* folder;
        std::string from, to;
    };
    // A named variable, because the cases below keep its c_str() pointer.
    const std::string noEnglish = DROPFORT_FIXTURES_DIR "/panels/no-english";  // DE and FR
    // The tables are stepped through in load order and the last wraps: in the folder without
    // English, FR is at index 1 of 2 and goes to index 0, DE.
    const std::vector<Case> cases = {
        {LANGUAGES, "FR", "DE"},
        {LANGUAGES, "DE", "EN"},
        {LANGUAGES, "EN", "FR"},
        // A stored language without a table counts as EN: after EN where it is loaded, else
        // the first table.
        {LANGUAGES, "JA", "FR"},
        {noEnglish.c_str(), "JA", "DE"},
        {noEnglish.c_str(), "FR", "DE"},
    };
    for (const Case& c : cases) {
        const std::string& from = c.from;
        const std::string& to = c.to;
        SCOPED_TRACE(std::string(c.folder) + ": " + from);
        engine::Engine engine;
        engine::Resources::SetRoot(c.folder);
        engine::PlayerPrefs::SetString("LANGUAGE1", from);
        QSManager& root = MakeBareTree();
        int changes = 0;
        root.i18nManager->onChange.Add([&] { ++changes; });
        root.i18nManager->NextLanguages();
        EXPECT_EQ(root.dataManager->GetLanguage(), to);
        EXPECT_EQ(changes, 1);
    }
}

// A text widget of another kind, driven through I18nElement::RichText.
class FancyText : public engine::Behaviour, public I18nElement::RichText {
public:
    // Starts as a key; the element takes it from GetText and writes the translation back with
    // SetText.
    std::string value = "Play";
    std::string GetText() const override { return value; }
    void SetText(const std::string& text) override { value = text; }
};

engine::Text& Label(const std::string& authored) {
    engine::GameObject& go = engine::GameObject::Create(authored);
    engine::Text* text = go.AddComponent<engine::Text>();
    // Set before the element is added, because the element takes the text it finds as its key.
    text->text = authored;
    go.AddComponent<I18nElement>();
    return *text;
}

TEST_F(I18nTest, TranslatedTextsShowTheirKeysTranslationAndFollowTheLanguage) {
    I18nManager& i18n = Make("DE");
    engine::Text& play = Label("Play");
    engine::Text& other = Label("Not translated");
    engine::GameObject& fancyObject = engine::GameObject::Create("Fancy");
    FancyText* fancy = fancyObject.AddComponent<FancyText>();
    I18nElement* fancyElement = fancyObject.AddComponent<I18nElement>();
    EXPECT_EQ(play.text, "Spielen");
    EXPECT_EQ(other.text, "Not translated");
    EXPECT_EQ(fancy->value, "Spielen");
    EXPECT_TRUE(fancyElement->usingRichText);
    EXPECT_EQ(i18n.elementCount(), 3u);

    std::vector<std::string> seenAtChange;
    // Copies the texts at the moment of the event, so that a refresh coming after it would show up
    // as the old German.
    i18n.onChange.Add([&] { seenAtChange = {play.text, fancy->value}; });
    // The label now shows "Spielen"; the element must look up the key it was authored with, not
    // the text on show.
    i18n.NextLanguages();  // DE -> EN
    EXPECT_EQ(play.text, "Play");
    EXPECT_EQ((seenAtChange), (std::vector<std::string>{"Play", "Play"}))
        << "texts are refreshed before onChange";
    i18n.NextLanguages();  // EN -> FR
    EXPECT_EQ(play.text, "Jouer");
    EXPECT_EQ(fancy->value, "Jouer");

    engine::Object::Destroy(play.gameObject());
    // Destruction takes effect with the frame, so the count is read after it.
    engine.Frame(FRAME);
    EXPECT_EQ(i18n.elementCount(), 2u) << "a destroyed text unregisters";
    i18n.NextLanguages();
    EXPECT_EQ(fancy->value, "Spielen");
}

TEST_F(I18nTest, AnElementWithoutTextLogsAndShowsNothing) {
    Make();
    engine::GameObject& go = engine::GameObject::Create("Empty");
    // Clears what loading the broken tables logged, so that entry 0 is the element's message.
    log.Clear();
    go.AddComponent<I18nElement>();
    ASSERT_EQ(log.Count("Text component not found for translation"), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
    root->i18nManager->NextLanguages();  // refreshing it changes nothing and does not fail
}

TEST_F(I18nTest, FlagsComeFromTheSpritesAndAMissingOneIsLoggedOnce) {
    I18nManager& i18n = Make("DE");
    std::shared_ptr<engine::Sprite> de = i18n.GetCurrentStrite();
    ASSERT_TRUE(de);
    // Compares pointers: both calls return the same loaded sprite.
    EXPECT_EQ(de, engine::Resources::Load<engine::Sprite>("Sprites/I18n/DE"));
    i18n.SetLanguage("FR");
    log.Clear();
    // FR has a table but no flag. Three requests by two routes give null and one log line.
    EXPECT_FALSE(i18n.GetCurrentStrite());
    EXPECT_FALSE(i18n.GetCurrentStrite());
    EXPECT_FALSE(Tables().GetSprite("FR"));
    EXPECT_EQ(log.Count("Sprites/I18n/FR"), 1u);
    i18n.SetLanguage("JA");
    EXPECT_EQ(i18n.GetCurrentStrite(), engine::Resources::Load<engine::Sprite>("Sprites/I18n/EN"))
        << "the flag of the language in use";
}

}  // namespace
