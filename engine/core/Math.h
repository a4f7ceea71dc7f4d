#pragma once
// Engine value types: single-precision vectors and quaternions on GLM, bounds, colours.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

constexpr float DEG2RAD = 0.01745329251994329577f;
constexpr float RAD2DEG = 57.2957795130823208768f;
constexpr float EPSILON = 1e-6f;

// The x then y part of Euler(x, y, z): a caller turning about z under fixed x and y keeps it
// and gets Euler's very result from EulerAboutZ.
inline Quaternion EulerXY(float x, float y) {
    const Quaternion qx = glm::angleAxis(x * DEG2RAD, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(y * DEG2RAD, Vector3(0, 1, 0));
    return qy * qx;
}
inline Quaternion EulerAboutZ(const Quaternion& xy, float z) {
    return xy * glm::angleAxis(z * DEG2RAD, Vector3(0, 0, 1));
}
// EulerAboutZ(Quaternion(1, 0, 0, 0), z), that is Euler(0, 0, z), to the bit: the product's
// terms by zero leave the cosine and sine as they are but for a zero sine's sign.
inline Quaternion AboutZ(float z) {
    const float half = z * DEG2RAD * 0.5f;
    const float c = std::cos(half);
    if (!std::isfinite(c)) return EulerAboutZ(Quaternion(1, 0, 0, 0), z);  // NaN spreads to every part
    return Quaternion(c, 0.0f, 0.0f, std::sin(half) + 0.0f);
}
// Rotation from Euler angles in degrees, applied z, then x, then y.
inline Quaternion Euler(const Vector3& degrees) {
    return EulerAboutZ(EulerXY(degrees.x, degrees.y), degrees.z);
}
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }

inline float Repeat360(float degrees) {
    // fmod gives a value below 360 in size back as it is, signed zero included: no call for it.
    float r = std::fabs(degrees) < 360.0f ? degrees : std::fmod(degrees, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

// Euler angles in degrees in [0, 360) for a rotation made by Euler().
inline Vector3 EulerAngles(const Quaternion& q) {
    // Inverse of the y * x * z order.
    const glm::mat3 m = glm::mat3_cast(q);
    // GLM indexes a matrix as [column][row], and for this order m[2][1] is -sin(x). Rounding can
    // push it slightly past 1, where asin would return NaN, hence the clamp.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // The atan2 arguments below both carry a factor cos(x), which nearly vanishes when x is close
    // to 90 or -90 degrees.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Here y and z turn about the same axis, so z is set to 0 and y takes the whole turn:
        // Euler(90, 30, 10) comes back as about (90, 20, 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return Vector3(Repeat360(x * RAD2DEG), Repeat360(y * RAD2DEG), Repeat360(z * RAD2DEG));
}

// Signed smallest difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference -340 wraps to 20. From 10 to 350 it is 340, which the next
    // line turns into -20; exactly 180 stays positive.
    float d = Repeat360(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

inline float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero. Reversed ends work: a = 10, b = 0, v = 2.5 gives 0.75.
    return a == b ? 0.0f : std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

// Axis-aligned bounds given by centre and extents (half sizes).
struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};

    // A default box is a single point at the origin, so encapsulating into it keeps the origin
    // inside. Start from a first point or box when that is unwanted.
    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& mn, const Vector3& mx) {
        center = (mn + mx) * 0.5f;
        extents = (mx - mn) * 0.5f;
    }
    // On an axis spanning -1 to 1, adding a point at 3 gives centre 1 and extent 2.
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }
    bool Contains(const Vector3& p) const {
        const Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    bool Intersects(const Bounds& o) const {
        // Boxes overlap only if their ranges meet on all three axes; touching faces count.
        const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
};

// A colour of four float channels in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    static Color Lerp(const Color& x, const Color& y, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    // These operators include alpha and do not clamp, so a sum of 0.7 and 0.7 stays 1.4.
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const Color& o) const = default;
};

}  // namespace engine
