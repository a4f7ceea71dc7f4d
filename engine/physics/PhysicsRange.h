#pragma once
// The ranges of physics values Box2D works with. Beyond them it asserts (a circle of radius
// 1e20 has an inertia of infinity) or fills bodies with not-a-number. Values are checked where
// they are set, never per step: a template's value out of range is an error of its file (the
// resource check reports it), and one set at run time is refused with one log line.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Component;

struct PhysicsRange {
    static constexpr float MAX_LENGTH = 1e4f;      // radii, sizes, shape points and offsets
    static constexpr float MAX_COORDINATE = 1e6f;  // where a body or a transform may be
    static constexpr float MAX_SCALE = 1e4f;       // a transform's scale, each axis
    static constexpr float MAX_MASS = 1e6f;
    static constexpr float MAX_FRICTION = 1e3f;
    static constexpr float MAX_BOUNCINESS = 1e3f;
    static constexpr float MAX_DAMPING = 1e6f;  // drag and angular drag
    static constexpr float MAX_GRAVITY_SCALE = 1e4f;

    // "" unless `v` is beyond `limit` either way (infinities are; not-a-number and signs are
    // left to the checks of each value), else what is wrong with it.
    static std::string Beyond(float v, float limit);
    static std::string Beyond(Vector2 v, float limit);

    // True when `problem` is empty. Otherwise, on an object of a template being loaded a
    // FieldError (the loader names the file and field), at run time one log line naming the
    // object and `field` (as "CircleCollider2D.radius"), and false: the caller keeps its value.
    static bool Accept(const Component& owner, std::string_view field, const std::string& problem);
};

}  // namespace engine
