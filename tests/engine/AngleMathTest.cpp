/*
 * Checks the angle helpers against plain reference formulas by comparing the bits of the floats,
 * which tells -0 from 0 where == would not. Repeat360 and DeltaAngle are held to a remainder taken
 * with fmod, and AboutZ to both ways of building an Euler rotation with x and y at 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/Math.h"

using namespace engine;

namespace {

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The definition: the remainder of the division by 360, moved into [0, 360).
float Repeat360ByFmod(float degrees) {
    // fmod keeps the sign of its first argument: -6 stays -6 here, and the next line turns it into
    // 354.
    const float r = std::fmod(degrees, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

}  // namespace

TEST(AngleMath, Repeat360AndDeltaAngleAreTheRemaindersBitForBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f,        -0.0f,   1e-30f,     -1e-30f,     12.5f,  -6.0f,   179.99998f,
                            180.0f,      -180.0f, 359.99997f, -359.99997f, 360.0f, -360.0f, 360.00003f,
                            -360.00003f, 719.5f,  -719.5f,    1e9f,        -1e9f,  inf,     -inf};
    for (float v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(Bits(Repeat360(v)), Bits(Repeat360ByFmod(v)));
        for (float from : {0.0f, -0.0f, 10.0f, -350.0f, 200.0f}) {
            // A remainder above 180 is shorter the other way round: from 0 to -6 gives 354, then
            // -6. Exactly 180 stays 180.
            const float d = Repeat360ByFmod(v - from);
            EXPECT_EQ(Bits(DeltaAngle(from, v)), Bits(d > 180.0f ? d - 360.0f : d));
        }
    }
    EXPECT_TRUE(std::isnan(Repeat360(std::numeric_limits<float>::quiet_NaN())));
}

TEST(AngleMath, ATurnAboutZAloneIsEulersBitForBit) {
    const auto bits = [](const Quaternion& q) {
        return std::vector<uint32_t>{Bits(q.w), Bits(q.x), Bits(q.y), Bits(q.z)};
    };
    std::vector<float> angles = {0.0f,    -0.0f,  1e-44f,  -1e-44f, 1e-30f, -1e-30f, 180.0f,
                                 -180.0f, 360.0f, -360.0f, 1e6f,    -1e6f,  3e38f,   -3e38f};
    for (int i = -200000; i <= 200000; ++i) angles.push_back(static_cast<float>(i) * 0.00137f);
    // Counted and checked once, so that a broken formula gives one failure instead of up to
    // 400015.
    int differing = 0;
    for (float z : angles)
        if (bits(AboutZ(z)) != bits(Euler(0, 0, z)) || bits(AboutZ(z)) != bits(EulerAboutZ(EulerXY(0, 0), z)))
            ++differing;
    EXPECT_EQ(differing, 0);
    const float inf = std::numeric_limits<float>::infinity();
    // Here it is enough that all four components are NaN; their bits are not compared.
    for (float z : {inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
        const Quaternion q = AboutZ(z);
        EXPECT_TRUE(std::isnan(q.w) && std::isnan(q.x) && std::isnan(q.y) && std::isnan(q.z));
    }
}
