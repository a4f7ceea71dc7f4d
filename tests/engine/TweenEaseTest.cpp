/*
 * Checks the easing curves as pure functions: a curve, a time and optional settings go into
 * Evaluate, and an eased fraction comes out. Some tests run over many curves for shared rules such
 * as the end values and the clamping, others compare single points with values worked out by hand.
 * The overshooting and flashing curves get their own tests because their settings change the
 * shape.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/tween/Ease.h"

using engine::tween::Ease;
using engine::tween::EaseSettings;
using engine::tween::Evaluate;

namespace {

const std::vector<Ease> ALL = {Ease::Linear,     Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,
                               Ease::InCubic,    Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,
                               Ease::OutQuart,   Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,
                               Ease::InOutQuint, Ease::OutBack,    Ease::Flash};

// Finds the highest value by sampling 1001 evenly spaced times, both ends included. The result can
// lie slightly under the true maximum, so callers compare it with bounds and not with an exact
// number.
float Peak(Ease e, const EaseSettings& s) {
    float peak = -1e9f;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Evaluate(e, static_cast<float>(i) / 1000.0f, s));
    return peak;
}

}  // namespace

// Flash is in the list with its default settings, so those must give a curve that ends at one; an
// even flash count would end at zero and fail here.
TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOneAndClampsItsInput) {
    for (Ease e : ALL) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_FLOAT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(e, 1.5f), 1.0f);
    }
}

TEST(TweenEase, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The InOut rows take one point from each half. For InOutQuad, t = 0.25 gives 2 x 0.25^2 =
    // 0.125, and t = 0.75 gives the mirror image, 1 - 0.125 = 0.875.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},           {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},   {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},      {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InOutQuart, 0.75f, 0.96875f},  {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},     {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(TweenEase, InOutCurvesMeetAtTheMiddle) {
    for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-6f);
        // Just below the middle the first half of the curve applies. The steepest curve here,
        // InOutQuint, has slope 5 there, so a step of 0.0001 moves it by about 0.0005, inside the
        // tolerance.
        EXPECT_NEAR(Evaluate(e, 0.4999f), 0.5f, 1e-3f);
    }
}

TEST(TweenEase, OutBackOvershootsByItsSettingThenSettles) {
    const float peak = Peak(Ease::OutBack, {});
    EXPECT_GT(peak, 1.09f);  // 1.70158 overshoots by about ten percent
    EXPECT_LT(peak, 1.11f);
    // With no overshoot the curve must not pass one; the small margin allows for rounding.
    EXPECT_LE(Peak(Ease::OutBack, {.overshoot = 0.0f}), 1.0f + 1e-6f);
    EXPECT_GT(Peak(Ease::OutBack, {.overshoot = 3.0f}), peak);
}

TEST(TweenEase, FlashSwingsItsCountAndAnEvenCountEndsWhereItStarted) {
    struct Case {
        int flashes;
        float period;
        std::vector<std::pair<float, float>> points;  // (t, eased)
    };
    // Each flash takes 1/count of the time, going up and down in turn: with 4, t = 0.25 is at the
    // top and t = 0.5 back at the start. With period 1 the top of the two-flash case at t = 0.5
    // drops from 1 to 0.5, and the low point of the three-flash case at t = 2/3 rises from 0 to
    // 2/3.
    const Case cases[] = {
        {1, 0.0f, {{0.5f, 0.5f}, {1.0f, 1.0f}}},
        {2, 0.0f, {{0.25f, 0.5f}, {0.5f, 1.0f}, {0.75f, 0.5f}, {1.0f, 0.0f}}},
        {3, 0.0f, {{1.0f / 3, 1.0f}, {2.0f / 3, 0.0f}, {1.0f, 1.0f}}},
        {4, 0.0f, {{0.25f, 1.0f}, {0.5f, 0.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}}},
        // Fading lowers the swings but never moves the end.
        {2, 1.0f, {{0.5f, 0.5f}, {1.0f, 0.0f}}},
        {3, 1.0f, {{2.0f / 3, 2.0f / 3}, {1.0f, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flashes << " flashes, period " << c.period);
        const EaseSettings s{.flashes = c.flashes, .period = c.period};
        for (auto [t, expected] : c.points)
            EXPECT_NEAR(Evaluate(Ease::Flash, t, s), expected, 1e-5f) << "t=" << t;
    }
}
