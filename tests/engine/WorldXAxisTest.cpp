#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Bits, so that -0 against +0 and one NaN against another show.
void ExpectSameBits(const Vector4& a, const Vector4& b, int i) {
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(std::bit_cast<uint32_t>(a[k]), std::bit_cast<uint32_t>(b[k]))
            << "pose " << i << " lane " << k;
}

// Read from a fresh world matrix: each pose is set after the kept one was dropped.
Vector4 FreshAxis(Transform& t) {
    t.SetLocalPosition(t.localPosition());
    return t.localToWorldMatrix()[0];
}

// A collider two levels under a root, as a weapon under its ball-man: random turns, mirrored and
// zero scales, signed zeros and a far position, each against the world matrix.
TEST(WorldXAxisTest, MatchesWorldMatrixBitForBit) {
    Engine engine;
    Transform& root = GameObject::Create("root").transform();
    Transform& body = GameObject::Create("body", &root).transform();
    Transform& leaf = GameObject::Create("leaf", &body).transform();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-50, 50), turn(-200, 200), scale(-3, 3);
    const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-7f, 180.0f, -90.0f, 1e30f};
    auto pick = [&](std::uniform_real_distribution<float>& d, int i) {
        return i % 5 == 0 ? special[(i / 5) % std::size(special)] : d(rng);
    };
    for (int i = 0; i < 3000; ++i) {
        for (Transform* t : {&root, &body, &leaf}) {
            // Every other pose tips out of the plane, where the order of the sums shows.
            const bool tipped = i % 2 == 1;
            t->SetLocalPosition({pick(pos, i), pick(pos, i + 1), tipped ? pos(rng) : 0.0f});
            t->SetLocalRotation(
                Euler(Vector3(tipped ? turn(rng) : 0.0f, tipped ? turn(rng) : 0.0f, pick(turn, i + 2))));
            t->SetLocalScale({pick(scale, i + 3), pick(scale, i + 4), tipped ? scale(rng) : 1.0f});
        }
        const Vector4 axis = leaf.WorldXAxis();
        ExpectSameBits(axis, FreshAxis(leaf), i);
        ExpectSameBits(root.WorldXAxis(), root.localToWorldMatrix()[0], i);
        if (HasFailure()) return;
    }
}

TEST(WorldXAxisTest, CarriesInfinitiesAndNaNsAsTheMatrixDoes) {
    Engine engine;
    Transform& body = GameObject::Create("body").transform();
    Transform& leaf = GameObject::Create("leaf", &body).transform();
    const float inf = std::numeric_limits<float>::infinity();
    const Vector3 positions[] = {{inf, 0, 0}, {0, -inf, 0}, {std::nanf(""), 1, 0}};
    int i = 0;
    for (const Vector3& p : positions) {
        body.SetLocalPosition(p);
        leaf.SetLocalRotation(Euler(Vector3(0, 0, 30)));
        ExpectSameBits(leaf.WorldXAxis(), FreshAxis(leaf), i++);
        leaf.SetLocalPosition(p);
        ExpectSameBits(leaf.WorldXAxis(), FreshAxis(leaf), i++);
        leaf.SetLocalPosition({0, 0, 0});
    }
}

}  // namespace
