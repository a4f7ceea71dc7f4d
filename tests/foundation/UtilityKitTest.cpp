/*
 * Checks the small helpers for numbers, strings, colours, vectors, arrays, easing curves and scene
 * objects, mainly through tables of inputs and expected results. Random helpers are tested by
 * properties that hold for any draw, or by counts over many draws from a seeded generator. Tests
 * that create scene objects first make an Engine, and those that expect a message start a
 * LogCapture just before the call.
 */
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <random>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/HtmlColor.h"
#include "foundation/JsonUtilityArray.h"
#include "foundation/QsArrayExtensions.h"
#include "foundation/QsFloatExtensions.h"
#include "foundation/QsIntegerExtensions.h"
#include "foundation/QsSceneObjectExtensions.h"
#include "foundation/QsStringExtensions.h"
#include "foundation/QsVectorExtensions.h"
#include "foundation/UtilsEase.h"

using namespace engine;

TEST(UtilityKit, Formatting) {
    // 11, 12, 13 and 112 take "th" although they end in 1, 2 or 3, so the last two digits matter.
    // 21 goes back to "st".
    const std::pair<int, const char*> ordinals[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},
                                                    {4, "4th"},   {11, "11th"}, {12, "12th"},
                                                    {13, "13th"}, {21, "21st"}, {112, "112th"}};
    for (const auto& [n, text] : ordinals) EXPECT_EQ(QsIntegerExtensions::ToStringWithSuffix(n), text);
    EXPECT_EQ(QsIntegerExtensions::ToDisplay(1234567), "1,234,567");
    // The minus sign is not counted as a digit when the groups of three are formed.
    EXPECT_EQ(QsIntegerExtensions::ToDisplay(-1000), "-1,000");
    EXPECT_EQ(QsIntegerExtensions::ToDisplay(999), "999");
    // Seconds are cut toward zero: 125.7 becomes 125, which is 2 * 60 + 5. For negative times each
    // nonzero part carries its own sign, so -125.7 gives "-02:-05" and -5.5 gives "00:-05", while
    // -0.4 is plain zero. Minutes do not roll over into hours: 6000 s is "100:00".
    const std::pair<float, const char*> times[] = {
        {125.7f, "02:05"}, {0.4f, "00:00"}, {-0.4f, "00:00"}, {-125.7f, "-02:-05"},
        {-5.5f, "00:-05"}, {-60, "-01:00"}, {6000, "100:00"},
    };
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(QsFloatExtensions::ToStringTime(seconds), text) << seconds;
}

TEST(UtilityKit, Strings) {
    EXPECT_EQ(QsStringExtensions::AddSpacesToSentence("GameStarted"), "Game Started");
    EXPECT_EQ(QsStringExtensions::ToCamelCase("GameStarted"), "gameStarted");
    EXPECT_EQ(QsStringExtensions::ToCamelCase("no internet panel"), "noInternetPanel");
    EXPECT_EQ(QsStringExtensions::EnumToString("GameStarted"), "Game started");
    EXPECT_EQ(QsStringExtensions::EnumToString(""), "");
    // The last two hex digits are the alpha: 0x80 is 128 of 255.
    EXPECT_EQ(QsStringExtensions::ToColor("#FF000080").a, 128 / 255.0f);
    EXPECT_EQ(QsStringExtensions::ToColor("blue"), Color::blue());
    LogCapture log;
    // Text that cannot be parsed gives the fallback colour and one warning.
    EXPECT_EQ(QsStringExtensions::ToColor("#XYZ", Color::black()), Color::black());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(UtilityKit, CasingActsOnTheFirstCharacterOfAUtf8Text) {
    struct Case {
        const char* text;
        const char* capitalized;
    };
    const Case cases[] = {
        {"a", "A"},
        {"play", "Play"},
        {"Play", "Play"},
        {"\u00e9lan", "\u00c9lan"},                    // élan
        {"\u00f1and\u00fa", "\u00d1and\u00fa"},        // only the first character changes
        {"\u0436\u0443\u043a", "\u0416\u0443\u043a"},  // Cyrillic
        {"\u03c9", "\u03a9"},                          // Greek, alone
        {"1st", "1st"},
        {" a", " a"},
        {"\xff\xfe", "\xff\xfe"},  // not UTF-8: left as it is
        {"\xc3", "\xc3"},          // a character cut short
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QsStringExtensions::ToCapitalize(c.text), c.capitalized) << c.text;

    EXPECT_EQ(QsStringExtensions::EnumToString("\u00c9lanVital"), "\u00c9lan vital");
    // The first character is raised and the rest lowered, with no space put in, whereas the line
    // above gets one before its second capital.
    EXPECT_EQ(QsStringExtensions::EnumToString("\u00e9CRAN"), "\u00c9cran");
    // Camel case lowers the first letter of the first word and raises that of each later word,
    // here also for letters of two bytes.
    EXPECT_EQ(QsStringExtensions::ToCamelCase("\u00c9lan vital"), "\u00e9lanVital");
    EXPECT_EQ(QsStringExtensions::ToCamelCase("\u00fcber \u00e9lan"), "\u00fcber\u00c9lan");
}

TEST(UtilityKit, ColourNamesAreTheEnginesOwn) {
    struct Case {
        const char* name;
        Color expected;
    };
    // "green" is the HTML colour with 128 of 255, not full green. "Orange" shows that the case of
    // a name does not matter.
    const Case cases[] = {
        {"green", Color(0, 128 / 255.0f, 0)},
        {"yellow", Color(1, 1, 0)},
        {"grey", Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f)},
        {"orange", Color(1, 165 / 255.0f, 0)},
        {"purple", Color(128 / 255.0f, 0, 128 / 255.0f)},
        {"Orange", Color(1, 165 / 255.0f, 0)},
        {"#00FF0080", Color(0, 1, 0, 128 / 255.0f)},
    };
    for (const Case& c : cases) {
        Color parsed;
        ASSERT_TRUE(ParseHtmlColor(c.name, parsed)) << c.name;
        EXPECT_EQ(parsed, c.expected) << c.name;
        // No case expects the clear colour, so a name that ToColor failed to read would show up as
        // the fallback.
        EXPECT_EQ(QsStringExtensions::ToColor(c.name, Color::clear()), parsed) << c.name;
    }
}

TEST(UtilityKit, VectorComparisons) {
    // The length of (3, 4) is 5, and the result is the sign of the given value minus that length:
    // 4 gives -1 and 6 gives 1.
    EXPECT_EQ(QsVectorExtensions::CompareMagnitude(Vector2(3, 4), 5), 0);
    EXPECT_EQ(QsVectorExtensions::CompareMagnitude(Vector2(3, 4), 4), -1);
    EXPECT_EQ(QsVectorExtensions::CompareMagnitude(Vector2(3, 4), 6), 1);
    EXPECT_EQ(QsVectorExtensions::CompareDistance(Vector3(1, 1, 1), Vector3(1, 1, 3), 2), 0);
    // The points are random, so only the bounds are checked, with a small tolerance for float
    // rounding at the two circles.
    for (int i = 0; i < 200; ++i) {
        const float d = glm::length(QsVectorExtensions::GetPointBetweenCircle(2, 3));
        EXPECT_GE(d, 2 - 1e-4f);
        EXPECT_LE(d, 3 + 1e-4f);
    }
}

TEST(UtilityKit, Arrays) {
    std::vector<int> empty, one{7};
    EXPECT_TRUE(QsArrayExtensions::RandomSelf(empty).empty());
    EXPECT_EQ(QsArrayExtensions::RandomSelf(one), std::vector<int>{7});
    std::vector<int> v(20);
    std::iota(v.begin(), v.end(), 0);
    auto shuffled = QsArrayExtensions::Random(v);
    EXPECT_EQ(v[0], 0);  // the original is untouched
    // Sorting must give back 0 to 19, which proves that the shuffle neither lost nor doubled an
    // element.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, v);
    // The set keeps distinct orders only. Generators that began alike on each call would leave one
    // entry, while five equal shuffles of 20 elements by chance are practically impossible.
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 5; ++i) orders.insert(QsArrayExtensions::Random(v));
    EXPECT_GT(orders.size(), 1u) << "a fresh generator per call";
    EXPECT_EQ(QsArrayExtensions::RemoveAt(std::vector<int>{1, 2, 3}, 0), (std::vector<int>{2, 3}));
    EXPECT_EQ(QsArrayExtensions::RemoveAt(std::vector<int>{1, 2, 3}, 2), (std::vector<int>{1, 2}));
    const std::vector<int> data{3, 1, 4};
    EXPECT_EQ(JsonUtilityArray::ToJson(data), "[3,1,4]");
    EXPECT_EQ(JsonUtilityArray::FromJson<int>(JsonUtilityArray::ToJson(data)), data);
}

// Every order of three elements comes about equally often; a shuffle that leaves the array as
// it is, or only rotates it, makes some orders never.
TEST(UtilityKit, SeededShuffleDrawsEveryOrderUniformly) {
    // The fixed seed repeats the same number sequence in every run. The generator must carry on
    // from call to call: if each call began from the same state, only one order would ever be
    // seen.
    std::mt19937 gen(2024);
    std::map<std::vector<int>, int> seen;
    constexpr int DRAWS = 6000;
    for (int i = 0; i < DRAWS; ++i) {
        std::vector<int> v{0, 1, 2};
        ++seen[QsArrayExtensions::RandomSelf(v, gen)];
    }
    ASSERT_EQ(seen.size(), 6u);
    // Each of the 6 orders is expected 1000 times. The standard deviation is about 29, so a
    // tolerance of 120 is roughly four of them.
    for (const auto& [order, count] : seen)
        EXPECT_NEAR(count, DRAWS / 6, 120) << order[0] << order[1] << order[2];

    // Where the first element of ten ends up: every place about as often.
    std::vector<int> place(10, 0);
    for (int i = 0; i < DRAWS; ++i) {
        std::vector<int> v(10);
        std::iota(v.begin(), v.end(), 0);
        QsArrayExtensions::RandomSelf(v, gen);
        // The value 0 is in the array from the start and a shuffle keeps it, so find does not
        // return end and the index stays below 10.
        ++place[static_cast<size_t>(std::find(v.begin(), v.end(), 0) - v.begin())];
    }
    // Here 600 are expected per place with a standard deviation of about 23, so 90 is again close
    // to four of them.
    for (size_t i = 0; i < place.size(); ++i) EXPECT_NEAR(place[i], DRAWS / 10, 90) << "place " << i;
}

TEST(UtilityKit, RemoveDisableKeepsTheEnabledComponentsInOrder) {
    Engine engine;
    struct Probe : Behaviour {};
    auto& obj = GameObject::Create("Probes");
    Probe* a = obj.AddComponent<Probe>();
    Probe* b = obj.AddComponent<Probe>();
    Probe* c = obj.AddComponent<Probe>();
    b->SetEnabled(false);
    // The input is not in creation order, so the result {c, a} shows that the order of the
    // argument is kept.
    EXPECT_EQ(QsArrayExtensions::RemoveDisable(std::vector<Probe*>{c, b, a}), (std::vector<Probe*>{c, a}));
    a->SetEnabled(false);
    c->SetEnabled(false);
    EXPECT_TRUE(QsArrayExtensions::RemoveDisable(std::vector<Probe*>{a, b, c}).empty());
    EXPECT_TRUE(QsArrayExtensions::RemoveDisable(std::vector<Probe*>{}).empty());
}

TEST(UtilityKit, EveryEaseAtItsEndsItsMiddleAndBetween) {
    struct Case {
        const char* name;
        float (*ease)(float);
        float at25, at50, at75;  // every ease maps 0 to 0 and 1 to 1
    };
    // With exponent n, In is t^n and Out is 1 - (1 - t)^n: OutQuad at 0.25 is 1 - 0.5625 = 0.4375.
    // InOut is 2^(n-1) * t^n up to the middle and its mirror image after it: InOutQuad gives 2 *
    // 0.0625 = 0.125 at 0.25 and 1 - 0.125 = 0.875 at 0.75.
    const Case cases[] = {
        {"InQuad", UtilsEase::InQuad, 0.0625f, 0.25f, 0.5625f},
        {"OutQuad", UtilsEase::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {"InOutQuad", UtilsEase::InOutQuad, 0.125f, 0.5f, 0.875f},
        {"InCubic", UtilsEase::InCubic, 0.015625f, 0.125f, 0.421875f},
        {"OutCubic", UtilsEase::OutCubic, 0.578125f, 0.875f, 0.984375f},
        {"InOutCubic", UtilsEase::InOutCubic, 0.0625f, 0.5f, 0.9375f},
        {"InQuart", UtilsEase::InQuart, 0.00390625f, 0.0625f, 0.31640625f},
        {"OutQuart", UtilsEase::OutQuart, 0.68359375f, 0.9375f, 0.99609375f},
        {"InOutQuart", UtilsEase::InOutQuart, 0.03125f, 0.5f, 0.96875f},
        {"InQuint", UtilsEase::InQuint, 0.0009765625f, 0.03125f, 0.2373046875f},
        {"OutQuint", UtilsEase::OutQuint, 0.7626953125f, 0.96875f, 0.9990234375f},
        {"InOutQuint", UtilsEase::InOutQuint, 0.015625f, 0.5f, 0.984375f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.ease(0), 0) << c.name;
        EXPECT_FLOAT_EQ(c.ease(0.25f), c.at25) << c.name;
        EXPECT_FLOAT_EQ(c.ease(0.5f), c.at50) << c.name;
        EXPECT_FLOAT_EQ(c.ease(0.75f), c.at75) << c.name;
        EXPECT_FLOAT_EQ(c.ease(1), 1) << c.name;
    }
}

TEST(UtilityKit, InOutEasingsAreContinuousAndFixTheEnds) {
    float (*const eases[])(float) = {UtilsEase::InOutQuad, UtilsEase::InOutCubic, UtilsEase::InOutQuart,
                                     UtilsEase::InOutQuint};
    for (auto e : eases) {
        EXPECT_FLOAT_EQ(e(0), 0);
        EXPECT_FLOAT_EQ(e(1), 1);
        EXPECT_NEAR(e(0.5f), 0.5f, 1e-5f);
        // The two halves meet at 0.5, where a mismatch would show as a jump. The steepest curve,
        // InOutQuint, has slope 5 there, so a step of 0.0001 changes it by about 0.0005, within
        // the tolerance.
        EXPECT_NEAR(e(0.4999f), e(0.5f), 1e-3f);
    }
}

TEST(UtilityKit, ChildLookupsAndTypedCreation) {
    Engine engine;
    auto& root = GameObject::Create("Root");
    // The tree is Root with the children A and Target, each of which has a child Target. The plain
    // lookups see direct children only and find b, while the recursive one goes down into A first
    // and finds the Target there.
    auto& a = QsSceneObjectExtensions::AddChild(root, "A");
    QsSceneObjectExtensions::AddChild(a, "Target");
    auto& b = QsSceneObjectExtensions::AddChild(root, "Target");
    QsSceneObjectExtensions::AddChild(b, "Target");  // inside a match: not collected
    EXPECT_EQ(QsSceneObjectExtensions::GetChildByName(root, "Target"), &b);
    EXPECT_EQ(QsSceneObjectExtensions::GetChildByNameStart(root, "Tar"), &b);
    EXPECT_EQ(QsSceneObjectExtensions::GetChildByNameRec(root, "Target")->transform().parent(),
              &a.transform());
    // The two are A's child and b. The search does not go below b once b has matched.
    EXPECT_EQ(QsSceneObjectExtensions::GetChildrenByNameRec(root, "Target").size(), 2u);

    struct Probe : Behaviour {};
    // Without a name the child is named after its component type.
    Probe* p = QsSceneObjectExtensions::AddChild<Probe>(root);
    EXPECT_EQ(p->gameObject().name, "Probe");
    EXPECT_EQ(QsSceneObjectExtensions::AddChild<Probe>(root, "Named")->gameObject().name, "Named");

    LogCapture log;
    EXPECT_EQ(QsSceneObjectExtensions::GetChildByName(root, "Nope", true), nullptr);
    EXPECT_TRUE(log.Contains("Root do not have object Nope"));
    // The flag decides whether a miss is logged, so the log still holds one entry after this
    // second miss.
    EXPECT_EQ(QsSceneObjectExtensions::GetChildByName(root, "Nope", false), nullptr);
    EXPECT_EQ(log.entries().size(), 1u);
    QsSceneObjectExtensions::SetLayerRec(root, 5);
    // This object is a grandchild of root, so the layer has to be passed down through every level.
    EXPECT_EQ(b.transform().GetChild(0).gameObject().layer, 5);
}

// A new child keeps its world placement (the origin, unrotated, unscaled) under a parent that
// is moved, turned and scaled.
TEST(UtilityKit, AddChildKeepsTheWorldPlacementUnderAPlacedParent) {
    Engine engine;
    auto& root = GameObject::Create("Root");
    root.transform().SetPosition({5, -3, 2});
    root.transform().SetRotation(Euler(Vector3(0, 0, 90)));
    root.transform().SetLocalScale({2, 2, 2});
    GameObject& child = QsSceneObjectExtensions::AddChild(root, "Child");
    EXPECT_EQ(child.transform().parent(), &root.transform());
    const Vector3 world = child.transform().position();
    EXPECT_NEAR(world.x, 0, 1e-5f);
    EXPECT_NEAR(world.y, 0, 1e-5f);
    EXPECT_NEAR(world.z, 0, 1e-5f);
    const Vector3 scale = child.transform().lossyScale();
    EXPECT_NEAR(scale.x, 1, 1e-5f);
    EXPECT_NEAR(scale.y, 1, 1e-5f);
    // From the parent at (5, -3) the world origin lies at (-5, 3). Turning that back by 90 degrees
    // gives (3, 5), and dividing by the scale 2 gives (1.5, 2.5).
    EXPECT_NEAR(child.transform().localPosition().x, 1.5f, 1e-5f) << "(-5, 3) turned back and halved";
    EXPECT_NEAR(child.transform().localPosition().y, 2.5f, 1e-5f);
}
