#include "engine/physics/detail/BodyMass.h"

#include <cmath>

namespace engine::detail {

void SetMassDataAfterReset(b2Body& body, const b2MassData& data) {
    body.SetMassData(&data);
    // The second call adds the turn times a zero move to the velocity: (-w * +0, w * +0). That
    // changes a bit only when it is not a number, or when it is +0 onto a velocity of -0.
    const float w = body.GetAngularVelocity();
    const b2Vec2 c = body.GetWorldCenter();
    const b2Vec2 v = body.GetLinearVelocity();
    const bool turnsBack = std::signbit(w);  // -w * +0 is +0
    if (!std::isfinite(w) || !std::isfinite(c.x) || !std::isfinite(c.y) ||
        (v.x == 0.0f && std::signbit(v.x) && turnsBack) || (v.y == 0.0f && std::signbit(v.y) && !turnsBack))
        body.SetMassData(&data);
}

}  // namespace engine::detail
