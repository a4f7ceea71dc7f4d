/*
 * Reads a Box2D contact into a collision's points, normal and relative velocity, as seen from the
 * side whose collider is _otherCollider. Materialize needs _source to be set, and clears it so
 * that the contact pointer is not kept.
 */
#include "engine/physics/Collision2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace engine {

static_assert(Collision2D::MAX_CONTACT_POINTS == b2_maxManifoldPoints);

GameObject& Collision2D::gameObject() const { return _collider->gameObject(); }

void Collision2D::Materialize() const {
    b2Contact* contact = _source;
    _source = nullptr;
    // Box2D's normal points from fixture A to B; ours towards the receiving side.
    const bool receiverIsA =
        reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer) == _otherCollider;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const int n = contact->GetManifold()->pointCount;
    const b2Vec2 normal = receiverIsA ? -wm.normal : wm.normal;
    _contactCount = n;
    for (int i = 0; i < n; ++i)
        _contacts[i] = {Vector2(wm.points[i].x, wm.points[i].y), Vector2(normal.x, normal.y),
                        wm.separations[i]};
    b2Body* self = (receiverIsA ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
    b2Body* other = (receiverIsA ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
    // Without contact points the receiver's centre of mass is used. The velocity is the receiver's
    // minus the other's at that point, spin included: a receiver sliding at (3, 0) against a still
    // body gives (3, 0).
    const b2Vec2 at = n > 0 ? wm.points[0] : self->GetWorldCenter();
    const b2Vec2 v = self->GetLinearVelocityFromWorldPoint(at) - other->GetLinearVelocityFromWorldPoint(at);
    _relativeVelocity = {v.x, v.y};
}

}  // namespace engine
