/*
 * Holds a quick rectangle builder to Box2D's own general polygon code. The first test feeds
 * thousands of random rectangles to both and wants equal shapes and mass data; the second feeds
 * rectangles that the quick way must refuse. A refusal is a valid answer, so the first test also
 * counts how often a shape was made.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "PolygonBits.h"
#include "engine/physics/detail/RectangleShape.h"

namespace {

using engine::detail::MakeRectangleShape;

// Corners the way a box collider maps them: half sizes scaled (a negative scale mirrors),
// turned, moved.
void Corners(b2Vec2 (&out)[4], b2Vec2 half, b2Vec2 scale, float angle, b2Vec2 origin) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Counter-clockwise from the lower left. A mirror on one axis reverses that order, so the
    // builder gets both windings.
    const b2Vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    for (int i = 0; i < 4; ++i) {
        const b2Vec2 q(local[i].x * scale.x, local[i].y * scale.y);
        out[i].Set(c * q.x - s * q.y + origin.x, s * q.x + c * q.y + origin.y);
    }
}

TEST(RectangleShape, MatchesBox2DsPolygonBitForBit) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    // Spreads values evenly over magnitudes: from 0.005 to 50, half of them fall below 0.5.
    auto logUniform = [&](float lo, float hi) { return lo * std::pow(hi / lo, unit(rng)); };
    int made = 0;
    const int COUNT = 20000;
    for (int n = 0; n < COUNT; ++n) {
        b2Vec2 corners[4];
        const b2Vec2 half(logUniform(0.005f, 50), logUniform(0.005f, 50));
        const b2Vec2 scale(unit(rng) < 0.3f ? -1.0f : 1.0f, unit(rng) < 0.3f ? -2.0f : 1.0f);
        // Every eighth one lies square to the axes: ties in x decide where the hull starts.
        const float angle = n % 8 == 0 ? 1.5707964f * static_cast<float>(n % 5) : (unit(rng) * 2 - 1) * 3.2f;
        const b2Vec2 origin((unit(rng) * 2 - 1) * logUniform(1e-3f, 300), (unit(rng) * 2 - 1) * 5);
        Corners(corners, half, scale, angle, origin);
        b2PolygonShape fast;
        b2MassData fastMass;
        if (!MakeRectangleShape(corners, fast, fastMass)) continue;
        ++made;
        b2PolygonShape box2d;
        box2d.Set(corners, 4);
        b2MassData box2dMass;
        box2d.ComputeMass(&box2dMass, 1.0f);
        SCOPED_TRACE(testing::Message() << "case " << n);
        ExpectSameBits(fast, box2d);
        EXPECT_EQ(std::bit_cast<uint32_t>(fastMass.mass), std::bit_cast<uint32_t>(box2dMass.mass));
        EXPECT_EQ(std::bit_cast<uint32_t>(fastMass.I), std::bit_cast<uint32_t>(box2dMass.I));
        EXPECT_EQ(std::bit_cast<uint32_t>(fastMass.center.x), std::bit_cast<uint32_t>(box2dMass.center.x));
        EXPECT_EQ(std::bit_cast<uint32_t>(fastMass.center.y), std::bit_cast<uint32_t>(box2dMass.center.y));
        // One broken case is enough to read; thousands more would bury it.
        if (HasFailure()) return;
    }
    // Without this, a builder that refused everything would pass.
    EXPECT_GT(made, COUNT / 2) << "most of these rectangles are clear enough";
}

TEST(RectangleShape, LeavesSmallFlatAndFarRectanglesToTheGeneralHull) {
    struct Case {
        const char* name;
        b2Vec2 half;
        b2Vec2 origin;
    };
    const Case cases[] = {
        {"sides near the weld distance", {0.004f, 1}, {0, 0}},
        {"small against its coordinates", {0.1f, 0.1f}, {200, 0}},
        {"not a number", {NAN, 1}, {0, 0}},
        {"infinite", {1, 1}, {INFINITY, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        b2Vec2 corners[4];
        Corners(corners, k.half, {1, 1}, 0.3f, k.origin);
        b2PolygonShape shape;
        b2MassData mass{};
        EXPECT_FALSE(MakeRectangleShape(corners, shape, mass));
        // A caller can hand the same shape on to the general hull after a refusal.
        EXPECT_EQ(shape.m_count, 0) << "left untouched";
    }
}

}  // namespace
