#pragma once
// A dynamic body's mass from its fixtures without b2Body::ResetMassData, for bodies whose shapes
// change at every step: the shapes' mass data can be kept from when they were made.
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

namespace engine::detail {

// What b2Body::GetMassData reads after ResetMassData on a dynamic body: the same sums in the same
// order over the fixtures of nonzero density. `massOf` gives a fixture's mass data (as
// b2Fixture::GetMassData does).
template <class MassOf>
b2MassData ResetMassData(b2Body& body, MassOf&& massOf) {
    float mass = 0, inertia = 0;
    b2Vec2 center(0, 0);
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() == 0.0f) continue;
        b2MassData m;
        massOf(*f, m);
        mass += m.mass;
        center += m.mass * m.center;
        inertia += m.I;
    }
    if (mass > 0.0f) {
        center *= 1.0f / mass;
    } else {
        mass = 1.0f;  // Box2D gives every dynamic body a positive mass
    }
    if (inertia > 0.0f && !body.IsFixedRotation())
        inertia -= mass * b2Dot(center, center);
    else
        inertia = 0.0f;
    b2MassData out;
    out.mass = mass;
    out.center = center;
    out.I = inertia + mass * b2Dot(center, center);
    return out;
}

// b2Body::SetMassData as it leaves the body after ResetMassData: that moved the centre first, so
// the velocity took the centre's move, then SetMassData's zero move again (which can turn a
// velocity of -0 to +0 and spreads a NaN).
inline void SetMassDataAfterReset(b2Body& body, const b2MassData& data) {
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
