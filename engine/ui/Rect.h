#pragma once
// An axis-aligned rectangle given by its lower-left corner and its size (y up).
#include "engine/assets/ReflectDecl.h"
#include "engine/core/Math.h"

namespace engine {

struct Rect {
    DF_REFLECTED(Rect);
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect MinMax(const Vector2& mn, const Vector2& mx) {
        return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
    }

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Edges included, so that a tap on the border of two rectangles hits one of them.
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect& o) const = default;
};

}  // namespace engine
