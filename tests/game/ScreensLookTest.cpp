// The menus and HUD of the shipped game scene: where their pieces sit on screen, what their
// texts need in every language, and what the level badge and the towers' bars show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/BallMan.h"
#include "combat/Entity.h"
#include "combat/FightManager.h"
#include "combat/SuddenDeath.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/StatBehaviour.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "game/HealthUI.h"
#include "game/LevelUI.h"
#include "game/Map.h"
#include "game/ResultCard.h"
#include "game/SuddenDeathUI.h"
#include "game/TowerHealthHUD.h"
#include "services/I18nElement.h"
#include "tests/support/GameWorld.h"
#include "tower/Tower.h"

using namespace engine;
using namespace dropfort::test;
using States = Game::States;

namespace {

// Height of the service layer's banner strip at the bottom of every screen, in canvas units.
constexpr float BANNER_UNITS = 180;

struct Size {
    int width, height;
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in readable
// form.
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }

// A screen size for one test (the engine must be running); the reference size again after it.
struct ScreenSize {
    // The resolution is shared by the whole process. Declare this after the GameWorld: locals are
    // destroyed in reverse order, so the size is restored while the engine still runs.
    explicit ScreenSize(Size s) { Screen::SetResolution(s.width, s.height); }
    ~ScreenSize() { Screen::SetResolution(Screen::REFERENCE_WIDTH, Screen::REFERENCE_HEIGHT); }
};

// Walks up from the object and puts each parent's name in front, giving a path such as
// "UI/MenuHome/Play".
std::string Describe(const GameObject& obj) {
    std::string path = obj.name;
    for (const Transform* t = obj.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// Anchors on opposite corners with no extra size make the rectangle as large as its parent.
bool Stretched(const RectTransform& r) {
    return r.anchorMin() == Vector2(0, 0) && r.anchorMax() == Vector2(1, 1) && r.sizeDelta() == Vector2(0, 0);
}

// Every piece of `menu`'s tree: inside its parent (the screen above the banner strip for the
// menu's own pieces) and clear of its siblings. Pieces that stretch over their whole parent (the
// touch area, a shade) are backgrounds and take no part.
void CheckLayout(const GameObject& menu, const Rect& area, std::vector<std::string>& faults) {
    // Holds the siblings already visited, so each pair is compared once.
    std::vector<std::pair<const GameObject*, Rect>> pieces;
    for (const Transform* child : menu.transform().children()) {
        const auto* rect = child->gameObject().GetComponent<RectTransform>();
        // Asks for the piece's own flag, not whether it is visible in the scene, because menus
        // that are hidden at the moment are checked too.
        if (!rect || !child->gameObject().activeSelf()) continue;
        if (Stretched(*rect)) {
            // The children of a background keep the caller's area. With the background's own
            // rectangle, they could lie over the banner strip unnoticed.
            CheckLayout(child->gameObject(), area, faults);
            continue;
        }
        const Rect r = rect->screenRect();
        // Half a pixel of tolerance absorbs the rounding of scaled coordinates. It also lets
        // neighbours share an edge.
        constexpr float SLACK = 0.5f;
        if (r.xMin() < area.xMin() - SLACK || r.yMin() < area.yMin() - SLACK ||
            r.xMax() > area.xMax() + SLACK || r.yMax() > area.yMax() + SLACK)
            faults.push_back(Describe(child->gameObject()) + " sticks out of its parent");
        // Two pieces overlap only if their intersection has both width and height. A shared edge
        // has just one of them.
        for (const auto& [other, o] : pieces)
            if (r.Intersection(o).width > SLACK && r.Intersection(o).height > SLACK)
                faults.push_back(Describe(child->gameObject()) + " overlaps " + other->name);
        pieces.emplace_back(&child->gameObject(), r);
        // One level down, the piece itself is the area that its children must stay within.
        CheckLayout(child->gameObject(), r, faults);
    }
}

class ScreensLayout : public testing::TestWithParam<Size> {};

TEST_P(ScreensLayout, EveryPieceOfEveryMenuFitsItsPlaceWithoutOverlapping) {
    GameWorld w(DROPFORT_RESOURCES_DIR);
    ScreenSize screen(GetParam());
    // The frames let the canvas and its rectangles follow the new screen size before they are
    // measured.
    w.Frames(2);
    // The banner height is in canvas units but screenRect is in pixels. At a width of 540 against
    // the reference 1248 the scale is about 0.43, so the strip takes about 78 pixels.
    const float scale = w.Find("UI").GetComponent<Canvas>()->scaleFactor();
    const Rect above = Rect::MinMax(0, BANNER_UNITS * scale, static_cast<float>(Screen::width()),
                                    static_cast<float>(Screen::height()));
    std::vector<std::string> faults;
    for (const char* menu : {"UI/MenuHome", "UI/MenuGame", "UI/MenuWin", "UI/MenuLose"})
        CheckLayout(w.Find(menu), above, faults);
    // All faults are gathered first, so one failure lists every misplaced piece.
    EXPECT_EQ(faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(ReferenceAndNineBySixteen, ScreensLayout,
                         testing::Values(Size{1248, 2688}, Size{540, 960}, Size{720, 1280}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // "540x960" without the spaces that PrintTo writes.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

using Table = std::map<std::string, std::string>;

// Maps each language code, taken from the file name without its extension, to its table of keys
// and texts. A value that is not a string throws and so fails the test.
std::map<std::string, Table> Languages() {
    std::map<std::string, Table> out;
    for (const auto& entry : std::filesystem::directory_iterator(DROPFORT_RESOURCES_DIR "/I18n")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const auto json = nlohmann::json::parse(in);
        Table& table = out[entry.path().stem().string()];
        for (const auto& [key, value] : json.items()) table[key] = value.get<std::string>();
    }
    return out;
}

// Lines of `text` at `size` pixels broken at spaces to fit `width`; 0 when a word alone is wider.
int LinesNeeded(const Font& font, int size, const std::string& text, float width) {
    std::istringstream words(text);
    std::string word, line;
    int lines = 0;
    while (words >> word) {
        if (font.MeasureLine(size, word).x > width) return 0;
        const std::string longer = line.empty() ? word : line + " " + word;
        if (font.MeasureLine(size, longer).x <= width) {
            line = longer;
        } else {
            ++lines;
            line = word;
        }
    }
    // The loop counts a line only when the next word pushes it out, so the last one is added here.
    return lines + (line.empty() ? 0 : 1);
}

TEST(ScreensTexts, EveryTranslatedMenuTextFitsItsRectangleInEveryLanguage) {
    GameWorld w(DROPFORT_RESOURCES_DIR);
    ScreenSize screen({540, 960});  // the canvas keeps the reference width, so one size serves
    w.Frames(2);
    const auto languages = Languages();
    ASSERT_GE(languages.size(), 2u);
    std::vector<std::string> faults;
    int checked = 0;
    // The argument true includes inactive objects, so the texts of hidden menus are measured as
    // well.
    for (Text* text : w.Find("UI").GetComponentsInChildren<Text>(true)) {
        const auto* element = text->GetComponent<I18nElement>();
        if (!element) continue;
        const std::shared_ptr<Font> font = text->font ? text->font : Font::Default();
        ASSERT_TRUE(font && font->valid());
        // The font size is in canvas units, while the rectangle and the measured widths are in
        // pixels.
        const int size = static_cast<int>(std::lround(text->fontSize * text->canvas()->scaleFactor()));
        const Rect r = text->rectTransform().screenRect();
        // An element on a hidden object takes its text as the key when first shown.
        const std::string key = element->key().empty() ? text->text : element->key();
        for (const auto& [code, table] : languages) {
            const auto found = table.find(key);
            if (found == table.end()) {
                faults.push_back(code + " has no \"" + key + "\"");
                continue;
            }
            // A countdown's seconds at their widest.
            std::string shown = found->second;
            if (const size_t at = shown.find(SuddenDeathUI::SECONDS); at != std::string::npos)
                shown.replace(at, std::string_view(SuddenDeathUI::SECONDS).size(), "10");
            // Text that does not wrap has a single line to fit on, and 0 marks it as too wide,
            // just as LinesNeeded does.
            const int lines = text->wrap ? LinesNeeded(*font, size, shown, r.width)
                                         : (font->MeasureLine(size, shown).x <= r.width ? 1 : 0);
            // Zero lines needs a test of its own, because zero times the line height would pass
            // the height check. One pixel of excess height is allowed.
            if (lines == 0 || lines * font->LineHeight(size) > r.height + 1)
                faults.push_back(code + " \"" + shown + "\" does not fit " + Describe(text->gameObject()));
            ++checked;
        }
    }
    // Without this, the test would also pass if no translated text were found at all.
    EXPECT_GT(checked, 0);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST(SuddenDeathCaption, TheShippedCountdownIsTranslatedTextWithTheSecondsFilledIn) {
    GameWorld w(DROPFORT_RESOURCES_DIR);
    w.Frames(2);
    w.game().SetState(States::Playing);
    w.blueTower().KillzoneTriggered();
    ASSERT_TRUE(w.fight().started());
    GameObject& countdown = w.Find("UI/MenuGame/SuddenDeath/Countdown");
    const auto* element = countdown.GetComponent<I18nElement>();
    ASSERT_TRUE(element) << "the countdown follows the player's language";
    // With the balls gone, no fighting can break the quiet stretch that has to pass before the
    // countdown starts.
    for (BallMan* man : w.map().gameObject().GetComponentsInChildren<BallMan>())
        Object::Destroy(man->gameObject());
    // The extra half second keeps both readings, 9 here and 8 one second later, away from the
    // moment when the number changes.
    w.RunFor(SuddenDeath::QUIET + 1.5f);
    ASSERT_TRUE(w.fight().suddenDeath().counting());
    ASSERT_TRUE(countdown.activeSelf());
    const Text& text = *countdown.GetComponent<Text>();
    // The key keeps the placeholder, so the caption can still be looked up in another language;
    // only the displayed text has the number filled in.
    EXPECT_EQ(element->key(), std::string("Sudden death ") + SuddenDeathUI::SECONDS);
    EXPECT_EQ(text.text, "Sudden death 9");
    w.RunFor(1.0f);
    EXPECT_EQ(text.text, "Sudden death 8") << "the seconds move on";
}

TEST(LevelBadge, ReadsTheStoredLevelOnHomeAndInGameAndTheNextOneAfterAWin) {
    GameWorld w(DROPFORT_RESOURCES_DIR);
    // Both texts are looked up once and kept, so the later checks show the same badges being
    // updated.
    const Text& home = *w.Find("UI/MenuHome/Level").GetComponent<LevelUI>()->text();
    const Text& inGame = *w.Find("UI/MenuGame/Level").GetComponent<LevelUI>()->text();
    EXPECT_EQ(home.text, "1");
    w.Click(w.ButtonAt("UI/MenuHome/Play"));
    ASSERT_EQ(w.game().state(), States::Playing);
    EXPECT_EQ(inGame.text, "1");
    w.game().Win();
    w.RunFor(ResultCard::DELAY + 0.1f);  // the card waits for the tower's fall
    w.Click(w.ButtonAt("UI/MenuWin/Panel/Next"));
    ASSERT_EQ(w.game().state(), States::Home);
    EXPECT_EQ(home.text, "2");
    w.Click(w.ButtonAt("UI/MenuHome/Play"));
    EXPECT_EQ(inGame.text, "2");
}

TEST(TowersBars, FollowTheTowersOfTheLevelInPlayAndMoveOnToTheNextMapsTowers) {
    GameWorld w(DROPFORT_RESOURCES_DIR);
    auto& hud = *w.Find("UI/MenuGame/Towers").GetComponent<TowerHealthHUD>();
    const Image& blue = *w.Find("UI/MenuGame/Towers/Blue/Fill").GetComponent<Image>();
    const Image& red = *w.Find("UI/MenuGame/Towers/Red/Fill").GetComponent<Image>();
    w.Click(w.ButtonAt("UI/MenuHome/Play"));
    w.Frames(2);
    // Damage is a share of the tower's maximum, so the expected fill of 1 - 1/4 holds whatever
    // health the tower has.
    w.blueTower().TakeDamages({}, w.blueTower().health()->Max() / 4);
    // Half a second lets the bar's tween finish, so the fill can be compared exactly.
    w.RunFor(0.5f);
    EXPECT_NEAR(blue.fillAmount(), 0.75f, 1e-4f);
    EXPECT_NEAR(red.fillAmount(), 1.0f, 1e-4f);
    EXPECT_EQ(blue.type, ImageType::Filled) << "a bar shows its fill";

    w.Click(w.ButtonAt("UI/MenuGame/Back"));
    ASSERT_EQ(w.game().state(), States::Home);
    w.Click(w.ButtonAt("UI/MenuHome/Play"));
    w.Frames(2);
    // These are the same images as before, and blue last stood at 0.75, so a full bar means it now
    // reads the new tower.
    EXPECT_NEAR(blue.fillAmount(), 1.0f, 1e-4f) << "the new map's tower is whole";
    // A full red bar alone could be left over from the first map; only a hit on the new tower
    // shows that the bar follows it.
    w.redTower().TakeDamages({}, w.redTower().health()->Max() / 2);
    w.RunFor(0.5f);
    EXPECT_NEAR(red.fillAmount(), 0.5f, 1e-4f);
    // One bar for each tower. Bars left from the first map would raise the count to four.
    EXPECT_EQ(hud.gameObject().GetComponents<HealthUI>().size(), 2u) << "the old map's bars are gone";
}

// A bar made in a file: its image is a simple one, and the bar still shows its fill.
TEST(HealthBar, ABarOnASimpleImageDrawsOnlyTheHealthLeft) {
    Engine engine;
    engine.BeginBatch();
    auto& e = GameObject::Create("Entity");
    e.AddComponent<StatSystem::StatBehaviour>()->SetStat(StatSystem::StatType::Health, 100);
    struct Target : Entity {};
    auto* entity = e.AddComponent<Target>();
    entity->Reset();
    auto& bar = GameObject::Create("Bar");
    auto* image = bar.AddComponent<Image>();
    // The case depends on a new Image being simple, since MakeBar in the HUD tests sets the filled
    // type itself.
    ASSERT_EQ(image->type, ImageType::Simple);
    bar.AddComponent<HealthUI>()->Bind(Ref<Entity>(entity), Ref<Image>(image));
    engine.EndBatch();
    // The bar starts at full health here, so the hit below reaches it as a change and not as its
    // first reading.
    engine.Frame(FRAME);
    entity->TakeDamages({}, 40);
    engine.RunFor(0.5f);
    std::vector<UiQuad> quads;
    image->Populate(Rect(0, 0, 200, 20), quads);
    float drawn = 0;
    // Adds up the widths of the quads, however many the image is split into. Health 60 of 100 on a
    // rectangle 200 wide gives 120.
    for (const UiQuad& q : quads) drawn += q.position[1].x - q.position[0].x;
    EXPECT_NEAR(drawn, 120.0f, 0.01f);
}

}  // namespace
