#pragma once
// Small value types of the 2D physics: body kinds, force modes, constraint flags, contact points
// and distance results.
#include <cstdint>

#include "engine/assets/EnumNames.h"
#include "engine/core/Math.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum class ForceMode2D {
    Force,    // newtons, applied over the next step
    Impulse,  // newton-seconds, applied at once
};

// Flags; combine with | and test with HasConstraint.
enum class RigidbodyConstraints2D : uint32_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = 3,
    FreezeAll = 7,
};

constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints2D operator~(RigidbodyConstraints2D a) {
    return static_cast<RigidbodyConstraints2D>(~static_cast<uint32_t>(a) & 7u);
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// One point of a collision, in world space.
struct ContactPoint2D {
    Vector2 point{0};
    // Unit normal pointing from the other collider towards the one receiving the callback.
    Vector2 normal{0};
    // Negative when the shapes overlap, in metres.
    float separation = 0;
};

// Closest points between two colliders (Collider2D::Distance, Physics2D::Distance).
struct ColliderDistance2D {
    Vector2 pointA{0};  // on the first collider
    Vector2 pointB{0};  // on the second collider
    // Unit vector from A towards B (from pointA to pointB while they are apart).
    Vector2 normal{0};
    // Gap between the shapes in metres; negative when circles overlap, 0 when other shapes
    // overlap (the depth of such an overlap is not measured).
    float distance = 0;
    // False when either collider has no shape (disabled, inactive or rejected).
    bool isValid = false;
};

}  // namespace engine

DF_ENUM_NAMES(engine::RigidbodyType2D, {engine::RigidbodyType2D::Dynamic, "Dynamic"},
              {engine::RigidbodyType2D::Kinematic, "Kinematic"}, {engine::RigidbodyType2D::Static, "Static"});
DF_ENUM_NAMES(engine::RigidbodyConstraints2D, {engine::RigidbodyConstraints2D::None, "None"},
              {engine::RigidbodyConstraints2D::FreezePositionX, "FreezePositionX"},
              {engine::RigidbodyConstraints2D::FreezePositionY, "FreezePositionY"},
              {engine::RigidbodyConstraints2D::FreezeRotation, "FreezeRotation"},
              {engine::RigidbodyConstraints2D::FreezePosition, "FreezePosition"},
              {engine::RigidbodyConstraints2D::FreezeAll, "FreezeAll"},
              {static_cast<engine::RigidbodyConstraints2D>(5), "FreezePositionX, FreezeRotation"},
              {static_cast<engine::RigidbodyConstraints2D>(6), "FreezePositionY, FreezeRotation"});
DF_ENUM_NAMES(engine::ForceMode2D, {engine::ForceMode2D::Force, "Force"},
              {engine::ForceMode2D::Impulse, "Impulse"});
