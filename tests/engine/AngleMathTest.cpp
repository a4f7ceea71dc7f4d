#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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
            const float d = Repeat360ByFmod(v - from);
            EXPECT_EQ(Bits(DeltaAngle(from, v)), Bits(d > 180.0f ? d - 360.0f : d));
        }
    }
    EXPECT_TRUE(std::isnan(Repeat360(std::numeric_limits<float>::quiet_NaN())));
}
