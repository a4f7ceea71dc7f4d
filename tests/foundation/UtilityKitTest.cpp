#include <gtest/gtest.h>

#include <numeric>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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
    const std::pair<int, const char*> ordinals[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},  {11, "11th"},
                                                    {12, "12th"}, {13, "13th"}, {21, "21st"}, {112, "112th"}};
    for (const auto& [n, text] : ordinals) EXPECT_EQ(QsIntegerExtensions::ToStringWithSuffix(n), text);
    EXPECT_EQ(QsIntegerExtensions::ToDisplay(1234567), "1,234,567");
    EXPECT_EQ(QsIntegerExtensions::ToDisplay(-1000), "-1,000");
    EXPECT_EQ(QsIntegerExtensions::ToDisplay(999), "999");
    EXPECT_EQ(QsFloatExtensions::ToStringTime(125.7f), "02:05");
    EXPECT_EQ(QsFloatExtensions::ToStringTime(0.4f), "00:00");
}

TEST(UtilityKit, Strings) {
    EXPECT_EQ(QsStringExtensions::AddSpacesToSentence("GameStarted"), "Game Started");
    EXPECT_EQ(QsStringExtensions::ToCamelCase("GameStarted"), "gameStarted");
    EXPECT_EQ(QsStringExtensions::ToCamelCase("no internet panel"), "noInternetPanel");
    EXPECT_EQ(QsStringExtensions::EnumToString("GameStarted"), "Game started");
    EXPECT_EQ(QsStringExtensions::EnumToString(""), "");
    EXPECT_EQ(QsStringExtensions::ToCapitalize("a"), "A");
    EXPECT_EQ(QsStringExtensions::ToColor("#FF000080").a, 128 / 255.0f);
    EXPECT_EQ(QsStringExtensions::ToColor("blue"), Color::blue());
    LogCapture log;
    EXPECT_EQ(QsStringExtensions::ToColor("#XYZ", Color::black()), Color::black());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(UtilityKit, VectorComparisons) {
    EXPECT_EQ(QsVectorExtensions::CompareMagnitude(Vector2(3, 4), 5), 0);
    EXPECT_EQ(QsVectorExtensions::CompareMagnitude(Vector2(3, 4), 4), -1);
    EXPECT_EQ(QsVectorExtensions::CompareMagnitude(Vector2(3, 4), 6), 1);
    EXPECT_EQ(QsVectorExtensions::CompareDistance(Vector3(1, 1, 1), Vector3(1, 1, 3), 2), 0);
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
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, v);
    EXPECT_EQ(QsArrayExtensions::RemoveAt(std::vector<int>{1, 2, 3}, 0), (std::vector<int>{2, 3}));
    EXPECT_EQ(QsArrayExtensions::RemoveAt(std::vector<int>{1, 2, 3}, 2), (std::vector<int>{1, 2}));
    const std::vector<int> data{3, 1, 4};
    EXPECT_EQ(JsonUtilityArray::ToJson(data), "[3,1,4]");
    EXPECT_EQ(JsonUtilityArray::FromJson<int>(JsonUtilityArray::ToJson(data)), data);
}

TEST(UtilityKit, InOutEasingsAreContinuousAndFixTheEnds) {
    float (*const eases[])(float) = {UtilsEase::InOutQuad, UtilsEase::InOutCubic, UtilsEase::InOutQuart,
                                     UtilsEase::InOutQuint};
    for (auto e : eases) {
        EXPECT_FLOAT_EQ(e(0), 0);
        EXPECT_FLOAT_EQ(e(1), 1);
        EXPECT_NEAR(e(0.5f), 0.5f, 1e-5f);
        EXPECT_NEAR(e(0.4999f), e(0.5f), 1e-3f);
    }
}

TEST(UtilityKit, ChildLookupsAndTypedCreation) {
    Engine engine;
    auto& root = GameObject::Create("Root");
    auto& a = QsSceneObjectExtensions::AddChild(root, "A");
    QsSceneObjectExtensions::AddChild(a, "Target");
    auto& b = QsSceneObjectExtensions::AddChild(root, "Target");
    QsSceneObjectExtensions::AddChild(b, "Target");  // inside a match: not collected
    EXPECT_EQ(QsSceneObjectExtensions::GetChildByName(root, "Target"), &b);
    EXPECT_EQ(QsSceneObjectExtensions::GetChildByNameStart(root, "Tar"), &b);
    EXPECT_EQ(QsSceneObjectExtensions::GetChildByNameRec(root, "Target")->transform().parent(), &a.transform());
    EXPECT_EQ(QsSceneObjectExtensions::GetChildrenByNameRec(root, "Target").size(), 2u);

    struct Probe : Behaviour {};
    Probe* p = QsSceneObjectExtensions::AddChild<Probe>(root);
    EXPECT_EQ(p->gameObject().name, "Probe");

    LogCapture log;
    EXPECT_EQ(QsSceneObjectExtensions::GetChildByName(root, "Nope", true), nullptr);
    EXPECT_TRUE(log.Contains("Root do not have object Nope"));
    EXPECT_EQ(QsSceneObjectExtensions::GetChildByName(root, "Nope", false), nullptr);
    EXPECT_EQ(log.entries().size(), 1u);
    QsSceneObjectExtensions::SetLayerRec(root, 5);
    EXPECT_EQ(b.transform().GetChild(0).gameObject().layer, 5);
}
