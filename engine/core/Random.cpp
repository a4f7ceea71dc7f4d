/*
 * Draws every value from one process-wide Mersenne Twister, so each draw shifts the sequence for
 * all later callers and repeatable runs need the same seed and the same order of calls.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937& Generator() {
    static std::mt19937 gen(12345u);
    return gen;
}
}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

// Divides in double because a 32-bit draw has more digits than a float can hold; the largest draw
// gives exactly 1.
float Random::value() {
    auto& g = Generator();
    return static_cast<float>(static_cast<double>(g() - g.min()) / static_cast<double>(g.max() - g.min()));
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

// The distribution includes both its ends, hence b - 1: Range(0, 3) yields 0, 1 or 2.
int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(Generator());
}

// Points in the square's corners are thrown away to keep the spread even, so the number of draws
// used varies.
Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

}  // namespace engine
