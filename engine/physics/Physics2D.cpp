/*
 * Fronts the Box2D world: it runs the fixed step, keeps the layer matrix and answers overlap and
 * distance queries. A step brings component changes in, simulates, copies results out and then
 * delivers contact callbacks, in that order. Overlap queries let the broad phase propose fixtures
 * by bounding box and confirm each with an exact test, while Distance compares the shapes of two
 * colliders directly.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <limits>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/detail/PhysicsAccess.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

using detail::PhysicsAccess;
using detail::PhysicsWorld;

namespace {

Vector2 ToVec(const b2Vec2& v) { return {v.x, v.y}; }

// The range check comes first because shifting a 32-bit value by 32 or more, or by a negative
// count, is undefined.
bool InMask(int mask, int layer) {
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(mask) >> layer & 1u);
}

}  // namespace

Physics2D::Physics2D() : _inside(std::make_unique<PhysicsWorld>(_layerCollisions)) {
    // The result is not needed: after a bad file the fresh matrix still lets all layers collide.
    _layerCollisions.Load(Resources::root() + "/ProjectSettings.json");
}

Physics2D::~Physics2D() = default;

Physics2D& Physics2D::Current() { return Engine::Current().Module<Physics2D>(); }

Vector2 Physics2D::gravity() const { return ToVec(_inside->world.GetGravity()); }
void Physics2D::SetGravity(Vector2 g) { _inside->world.SetGravity(b2Vec2(g.x, g.y)); }

size_t Physics2D::bodyCount() const { return _inside->bodyCount(); }
size_t Physics2D::colliderCount() const { return _inside->colliderCount(); }
size_t Physics2D::jointCount() const { return _inside->jointCount(); }

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    _layerCollisions.Set(layerA, layerB, !ignore);
    // Box2D does not filter existing contacts again by itself, so a changed matrix alone would
    // leave touching pairs as they were.
    _inside->RefilterAll();
}

bool Physics2D::LoadLayerCollisions(const std::string& path) {
    // Read into a fresh matrix, so earlier IgnoreLayerCollision calls do not survive a successful
    // load. A missing file counts as success and makes all layers collide.
    LayerCollisionMatrix m;
    if (!m.Load(path)) return false;
    _layerCollisions = m;
    _inside->RefilterAll();
    return true;
}

void Physics2D::OnQuit() { _inside->contacts.Silence(); }

void Physics2D::OnFixedStep(float dt) {
    PhysicsWorld& w = *_inside;
    w.SyncBeforeStep();
    // Rebuilding shapes above may have ended contacts.
    w.contacts.Flush();
    // Raised before BeginStep, so the contacts of this step carry its own number; the first step
    // is one above the initial count.
    ++_stepCount;
    w.contacts.BeginStep(_stepCount);
    w.world.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    w.contacts.EndStep();
    w.SyncAfterStep();
    // Comes after Step has returned, because Box2D locks its world during a step and bodies cannot
    // be created or destroyed then.
    w.contacts.DeliverAfterStep();
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

// Returns the first match in broad-phase order, which need not be the nearest. In the callback,
// true means go on and false ends the search.
Collider2D* Overlap(b2World& world, const b2Shape& shape, const b2Transform& xf, int layerMask) {
    struct Query final : b2QueryCallback {
        const b2Shape* shape;
        b2Transform xf;
        int mask;
        Collider2D* found = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
            if (!c || !InMask(mask, c->gameObject().layer)) return true;
            const b2Body* body = f->GetBody();
            if (!body->IsEnabled()) return true;
            // One fixture can hold several child shapes, as chains do, and the overlap test takes
            // one child at a time.
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                if (b2TestOverlap(shape, 0, f->GetShape(), child, xf, body->GetTransform())) {
                    found = c;
                    return false;
                }
            }
            return true;
        }
    } query;
    query.shape = &shape;
    query.xf = xf;
    query.mask = layerMask;
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    world.QueryAABB(&query, box);
    return query.found;
}

}  // namespace

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    // Written as a negation so that a NaN radius is refused along with negative ones.
    if (!(radius >= 0) || !std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
    b2CircleShape circle;
    // A radius of 0 is allowed and acts as a circle of 1e-6 m.
    circle.m_radius = std::max(radius, 1e-6f);
    b2Transform xf;
    xf.Set(b2Vec2(point.x, point.y), 0);
    return Overlap(Current()._inside->world, circle, xf, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
    struct Query final : b2QueryCallback {
        b2Vec2 p;
        int mask;
        Collider2D* found = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
            if (!c || !InMask(mask, c->gameObject().layer) || !f->GetBody()->IsEnabled()) return true;
            // Box2D's edge shapes have no inside and answer false here, so an EdgeCollider2D is
            // not found by a point query, though OverlapCircle can find it.
            if (!f->TestPoint(p)) return true;
            found = c;
            return false;
        }
    } query;
    query.p = b2Vec2(point.x, point.y);
    query.mask = layerMask;
    b2AABB box;
    box.lowerBound = query.p;
    box.upperBound = query.p;
    Current()._inside->world.QueryAABB(&query, box);
    return query.found;
}

// Tries each pair of child shapes and keeps the one with the smallest gap. If either collider has
// no shape, the default result is returned.
ColliderDistance2D Physics2D::Distance(const Collider2D& a, const Collider2D& b) {
    ColliderDistance2D best;
    if (!a.hasShape() || !b.hasShape()) return best;
    float bestCore = std::numeric_limits<float>::max();
    for (b2Fixture* fa : PhysicsAccess::Fixtures(a)) {
        for (b2Fixture* fb : PhysicsAccess::Fixtures(b)) {
            for (int32 ca = 0; ca < fa->GetShape()->GetChildCount(); ++ca) {
                for (int32 cb = 0; cb < fb->GetShape()->GetChildCount(); ++cb) {
                    b2DistanceInput in;
                    in.proxyA.Set(fa->GetShape(), ca);
                    in.proxyB.Set(fb->GetShape(), cb);
                    in.transformA = fa->GetBody()->GetTransform();
                    in.transformB = fb->GetBody()->GetTransform();
                    // With radii, b2Distance would stop at 0 and hide how deep circles overlap, so
                    // they are subtracted below instead.
                    in.useRadii = false;
                    b2SimplexCache cache;
                    // Marks the cache as empty; b2Distance reads the count and would otherwise
                    // start from an uninitialised simplex.
                    cache.count = 0;
                    b2DistanceOutput out;
                    b2Distance(&out, &cache, &in);
                    // Circles keep their radius; polygons and edges are measured without
                    // Box2D's skin, so results match the sizes given to the colliders.
                    const float ra =
                        fa->GetShape()->GetType() == b2Shape::e_circle ? in.proxyA.m_radius : 0.0f;
                    const float rb =
                        fb->GetShape()->GetType() == b2Shape::e_circle ? in.proxyB.m_radius : 0.0f;
                    // Negative when circles overlap: radii of 1 and 1 with centres 1.5 apart give
                    // -0.5. Two overlapping polygons give 0 whatever their depth, since their core
                    // distance does not go below 0.
                    const float gap = out.distance - ra - rb;
                    if (gap >= bestCore) continue;
                    bestCore = gap;
                    b2Vec2 n = out.pointB - out.pointA;
                    if (out.distance > b2_epsilon) {
                        // Scales the vector to unit length, pointing from a to b.
                        n *= 1.0f / out.distance;
                    } else {
                        // The cores overlap: the direction between the shapes' centres.
                        n = fb->GetBody()->GetWorldCenter() - fa->GetBody()->GetWorldCenter();
                        // Coinciding centres give no direction either, so the x axis is used to
                        // keep the normal a unit vector.
                        if (n.Normalize() < b2_epsilon) n.Set(1, 0);
                    }
                    best.normal = ToVec(n);
                    // Moves the points from the cores out to the rims. Circles of radius 1 at x =
                    // 0 and radius 2 at x = 5 give points at x = 1 and x = 3, with a gap of 2.
                    best.pointA = ToVec(out.pointA + ra * n);
                    best.pointB = ToVec(out.pointB - rb * n);
                    best.distance = gap;
                    best.isValid = true;
                }
            }
        }
    }
    return best;
}

}  // namespace engine
