/*
 * Turns a collider's settings and its transform into Box2D fixtures and keeps the two in step.
 * Attach picks the nearest Rigidbody2D's body, or makes a static one, then has the subclass's
 * BuildShapes call the Add functions, which create the fixtures. Later changes try Reshape first:
 * it runs BuildShapes again into the world's staging list and copies the result into the existing
 * fixtures; where it returns false, Attach starts afresh. SyncBeforeStep does the same for
 * transforms moved by code. _fixtures and _fixtureMass are kept index for index, and _physics must
 * be set before anything is staged.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ConveyorSurface2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsRange.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/PhysicsAccess.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/physics/detail/RectangleShape.h"
#include "engine/physics/detail/StagedShape.h"

namespace engine {

using detail::PhysicsAccess;
using detail::PhysicsWorld;

DF_REFLECT(Collider2D, "Collider2D") {
    type.Base<Behaviour>();
    type.Property("offset", &Collider2D::offset, &Collider2D::SetOffset);
    type.Property("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger);
    type.Property("friction", &Collider2D::friction, &Collider2D::SetFriction);
    type.Property("bounciness", &Collider2D::bounciness, &Collider2D::SetBounciness);
}

namespace {

Vector2 ToVec(const b2Vec2& v) { return {v.x, v.y}; }

// Reads the turn about z from the matrix: a quarter turn gives the terms 1 and 0, so pi/2.
float ZAngle(const Quaternion& q) {
    const glm::mat3 m = glm::mat3_cast(q);
    return std::atan2(m[0][1], m[1][1]);
}

// Keeps the signs, so a mirrored transform also mirrors its shapes in ShapeFrame::Map.
Vector2 Scale2(const Transform& t) {
    const Vector3 s = t.lossyScale();
    return {s.x, s.y};
}

// The angle that, after the signed scale of Scale2, gives the transform's world matrix. Under a
// mirrored parent a child's own rotation turns the other way on screen; its rotation alone does
// not say so.
float WorldAngle(const Transform& t, const Vector4& xAxis, float sx) {
    // Dividing by a scale this close to zero would give a meaningless axis, so the rotation alone
    // is used.
    if (std::abs(sx) < 1e-6f) return ZAngle(t.rotation());
    // Dividing by the signed scale takes the mirror out: with x scale -2 and no turn the axis is
    // (-2, 0), which becomes (1, 0) and angle 0 instead of pi.
    return std::atan2(xAxis.y / sx, xAxis.x / sx);
}
float WorldAngle(const Transform& t) { return WorldAngle(t, t.localToWorldMatrix()[0], t.lossyScale().x); }

// False when a value is NaN, so such a pose counts as changed.
bool Near(Vector2 a, Vector2 b) { return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f; }

}  // namespace

// Gives the collider's pose as seen from `body`: the world pose when there is none, zero when both
// share a transform. The scale is the collider's own world scale in every case, since a Box2D body
// has none and it must go into the shapes.
void Collider2D::RelativePose(const Transform* body, Vector2& origin, float& angle, Vector2& scale) const {
    const Transform& collider = transform();
    scale = Scale2(collider);
    if (body == &collider) {
        origin = {0, 0};
        angle = 0;
        return;
    }
    const Vector3 p = collider.position();
    // Its own world matrix would be dropped again when the step writes the body back.
    const float a = WorldAngle(collider, collider.WorldXAxis(), scale.x);
    if (!body) {
        origin = {p.x, p.y};
        angle = a;
        return;
    }
    const Vector3 bp = body->position();
    const float sx = body->lossyScale().x;
    float ba, c, s;
    if (std::abs(sx) < 1e-6f) {
        ba = WorldAngle(*body);
        c = std::cos(-ba);
        s = std::sin(-ba);
    } else {
        const Vector4 x = body->localToWorldMatrix()[0];
        // The body's angle, cosine and sine are kept for as long as the values they come from stay
        // the same bit for bit, which saves the trigonometry when the body has not turned or
        // scaled.
        const uint32_t key[3] = {std::bit_cast<uint32_t>(x.x), std::bit_cast<uint32_t>(x.y),
                                 std::bit_cast<uint32_t>(sx)};
        if (!_turnKnown || key[0] != _turnKey[0] || key[1] != _turnKey[1] || key[2] != _turnKey[2]) {
            _turnAngle = std::atan2(x.y / sx, x.x / sx);
            _turnCos = std::cos(-_turnAngle);
            _turnSin = std::sin(-_turnAngle);
            std::copy(key, key + 3, _turnKey);
            _turnKnown = true;
        }
        ba = _turnAngle;
        c = _turnCos;
        s = _turnSin;
    }
    const Vector2 d(p.x - bp.x, p.y - bp.y);
    // Turns the world difference back by the body's angle. For a body at (1, 0) turned a quarter
    // and a collider at (1, 2), d is (0, 2), c is 0 and s is -1, so the origin is (2, 0).
    origin = {c * d.x - s * d.y, s * d.x + c * d.y};
    angle = a - ba;
}

Collider2D::Collider2D() = default;
Collider2D::~Collider2D() = default;

// From the collider's local space to the body's: offset, scale, turn, then shift. With offset (1,
// 0), scale (-2, 1) and no turn or origin, (0.5, 0.5) becomes (-3, 0.5). A mirror reverses the
// order of corners, which AddPolygon's hull puts right.
Vector2 Collider2D::ShapeFrame::Map(Vector2 p) const {
    const Vector2 q = (p + offset) * scale;
    return {cos * q.x - sin * q.y + origin.x, sin * q.x + cos * q.y + origin.y};
}

// Absolute values keep a mirrored radius positive: scale (-3, 2) gives 3.
float Collider2D::ShapeFrame::RadiusScale() const { return std::max(std::abs(scale.x), std::abs(scale.y)); }

void Collider2D::OnEnable() {
    Attach();
    // Registers even when Attach made no shape; the flag pairs each Add with one Remove in
    // OnDisable.
    if (!_registered) {
        PhysicsWorld::Current().Add(*this);
        _registered = true;
    }
}

void Collider2D::OnDisable() {
    if (_registered) {
        PhysicsWorld::Current().Remove(*this);
        _registered = false;
    }
    Detach();
}

// Starts at the collider's own object and goes up. A Rigidbody2D that has no Box2D body at the
// moment is passed over, and the search goes on above it.
Rigidbody2D* Collider2D::FindBody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = ComponentCast<Rigidbody2D>(comp.get()); rb && PhysicsAccess::Body(*rb)) return rb;
    return nullptr;
}

// FindBody's answer, kept until the hierarchy or the world's set of bodies changes. Null is a
// valid answer too, hence the separate flag. Reads _physics, so Attach must have set it.
Rigidbody2D* Collider2D::NearestBody() {
    const uint64_t hierarchy = Transform::HierarchyChanges();
    const uint64_t bodies = _physics->bodyChanges;
    if (!_nearestKnown || hierarchy != _nearestHierarchy || bodies != _nearestBodies) {
        _nearest = FindBody();
        _nearestHierarchy = hierarchy;
        _nearestBodies = bodies;
        _nearestKnown = true;
    }
    return _nearest;
}

Collider2D::ShapeFrame Collider2D::FrameFor(const Rigidbody2D* rb) const {
    Vector2 origin;
    float angle = 0;
    Vector2 scale;
    RelativePose(rb ? &rb->transform() : nullptr, origin, angle, scale);
    return FrameFor(rb, origin, angle, scale);
}

// Without a rigidbody, origin and angle are zeroed because the static body already carries them;
// using them here as well would place the shape twice. Offset and scale still apply.
Collider2D::ShapeFrame Collider2D::FrameFor(const Rigidbody2D* rb, Vector2 origin, float angle,
                                            Vector2 scale) const {
    ShapeFrame f;
    f.offset = _offset;
    f.scale = scale;
    f.origin = origin;
    if (!rb) {
        // A static body of its own sits at the collider's pose.
        f.origin = {0, 0};
        angle = 0;
    }
    f.cos = std::cos(angle);
    f.sin = std::sin(angle);
    return f;
}

// Begins with Detach, so it may be called in any state. The early returns leave _body null, which
// Rebuild and Reshape take to mean there is nothing to update.
void Collider2D::Attach() {
    Detach();
    if (!enabled() || !gameObject().activeInHierarchy()) return;
    PhysicsWorld& physics = PhysicsWorld::Current();
    _physics = &physics;
    // The kept body was checked against the counts of the world set before, so it is dropped
    // whenever _physics is set.
    _nearestKnown = false;
    Rigidbody2D* rb = NearestBody();
    if (rb) {
        _body = PhysicsAccess::Body(*rb);
    } else {
        const Vector3 p = transform().position();
        const float angle = ZAngle(transform().rotation());
        // Has to come before CreateBody, as Box2D asserts on a position or angle that is not
        // finite.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
            Log::Error(gameObject().name + ": " + ColliderTypeName() +
                           ": the transform's position is not a number; the collider has no shape",
                       this);
            return;
        }
        if (const std::string beyond = PhysicsRange::Beyond(Vector2(p.x, p.y), PhysicsRange::MAX_COORDINATE);
            !beyond.empty()) {
            Log::Error(gameObject().name + ": " + ColliderTypeName() + ": the transform's position " +
                           beyond + "; the collider has no shape",
                       this);
            return;
        }
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = angle;
        _ownBody = physics.world.CreateBody(&def);
        _body = _ownBody;
    }
    // Null here means the collider stands on its own static body; later code tells the two cases
    // apart by this.
    _attached = rb;
    // Remembered so that SyncBeforeStep can notice a change of layer.
    _layer = gameObject().layer;
    _surface = GetComponent<ConveyorSurface2D>();
    if (_surface && !_surface->isActiveAndEnabled()) _surface = nullptr;
    const ShapeFrame frame = FrameFor(rb);
    // The pose that SyncBeforeStep compares with. It is recorded before the build, so a pose that
    // failed is not tried again until it differs. RelativePose is asked again because FrameFor
    // zeroes the origin for a static body.
    _builtScale = frame.scale;
    Vector2 scale;
    RelativePose(rb ? &rb->transform() : nullptr, _builtOrigin, _builtAngle, scale);
    const ShapeError error = BuildShapes(frame);
    if (!error.empty()) {
        // Shapes made before the bad part are taken back: the collider has none.
        for (b2Fixture* f : _fixtures) _body->DestroyFixture(f);
        _fixtures.clear();
        _fixtureMass.clear();
        _extentsKnown = false;
        // A collider that has had a shape and would still build at scale 1 failed only because of
        // its scale, so nothing is logged. A circle of radius 0.5 shrunk to scale 0 is such a
        // case; a radius of 0 fails at scale 1 too and is reported.
        if (!_shapedOnce || !BuildsUnscaled(frame))
            Log::Error(gameObject().name + ": " + ColliderTypeName() + ": " + error.Text() +
                           "; the collider has no shape",
                       this);
    } else {
        _shapedOnce = true;
    }
    // Told even when the build failed, so that Detach can undo it in the same way.
    if (rb) PhysicsAccess::Attach(*rb, *this);
    // Sleeping bodies would not notice new shapes on a static or kinematic body, so those around
    // it are woken.
    if (_body->GetType() != b2_dynamicBody && !_fixtures.empty()) physics.WakeAround(*_body);
}

// Takes back all that Attach made; does nothing without a body. Only a body of the collider's own
// is destroyed, as a rigidbody's body belongs to the Rigidbody2D. The members are cleared before
// the rigidbody is told, and the contacts are flushed last, because destroying a fixture makes
// Box2D report the end of its touching contacts.
void Collider2D::Detach() {
    if (!_body) return;
    for (b2Fixture* f : _fixtures) _body->DestroyFixture(f);
    _fixtures.clear();
    _fixtureMass.clear();
    _extentsKnown = false;
    PhysicsWorld& physics = PhysicsWorld::Current();
    if (_ownBody) physics.world.DestroyBody(_ownBody);
    _ownBody = nullptr;
    _body = nullptr;
    Rigidbody2D* rb = _attached;
    _attached = nullptr;
    if (rb) PhysicsAccess::Detach(*rb, *this);
    physics.contacts.Flush();
}

void Collider2D::Rebuild() {
    // Without a body the new value is only stored, and the next Attach builds with it.
    if (_body && !Reshape()) Attach();
}

// Tries the build at scale 1 without touching a fixture: the frame is a copy, and the staged
// shapes are thrown away by setting the count back to 0.
bool Collider2D::BuildsUnscaled(ShapeFrame frame) {
    frame.scale = {1, 1};
    _physics->stagedCount = 0;
    _staging = true;
    const bool built = BuildShapes(frame).empty();
    _staging = false;
    _physics->stagedCount = 0;
    return built;
}

bool Collider2D::Reshape() {
    Vector2 origin;
    float angle = 0;
    Vector2 scale;
    RelativePose(_attached ? &_attached->transform() : nullptr, origin, angle, scale);
    return Reshape(origin, angle, scale);
}

// Swaps new shapes into the existing fixtures, so the fixtures and their contacts live on. Every
// check comes before the first write: when it returns false the old shapes are still whole, and
// the caller falls back to Attach.
bool Collider2D::Reshape(Vector2 origin, float angle, Vector2 scale) {
    // _body is tested first because NearestBody reads _physics. A different nearest body means the
    // fixtures sit on the wrong one and have to be made again.
    if (!_body || _fixtures.empty() || NearestBody() != _attached) return false;
    const ShapeFrame frame = FrameFor(_attached, origin, angle, scale);
    // The world's staging list: a collider builds no other's shapes while it stages its own.
    const std::vector<detail::StagedShape>& staged = _physics->stagedShapes;
    _physics->stagedCount = 0;
    _staging = true;
    const ShapeError error = BuildShapes(frame);
    _staging = false;
    // A fixture's shape object has a fixed type, so the new shapes must match the old ones in
    // number and, one by one, in type.
    if (!error.empty() || _physics->stagedCount != _fixtures.size()) return false;
    for (size_t i = 0; i < _fixtures.size(); ++i)
        if (staged[i].type != _fixtures[i]->GetType()) return false;
    // The extents are keyed by the body's transform alone, which a new shape does not change, so
    // they are dropped by hand.
    _extentsKnown = false;
    for (size_t i = 0; i < _fixtures.size(); ++i) {
        b2Shape* shape = _fixtures[i]->GetShape();
        switch (staged[i].type) {
            case b2Shape::e_circle:
                *static_cast<b2CircleShape*>(shape) = staged[i].circle;
                break;
            case b2Shape::e_polygon:
                *static_cast<b2PolygonShape*>(shape) = staged[i].polygon;
                break;
            default:
                *static_cast<b2EdgeShape*>(shape) = staged[i].edge;
                break;
        }
        // The mass is known only for shapes added together with one, as AddRectangle does.
        KeptMass& kept = _fixtureMass[i];
        kept.known = staged[i].massKnown;
        kept.mass = staged[i].mass.mass;
        kept.center = ToVec(staged[i].mass.center);
        kept.inertia = staged[i].mass.I;
    }
    _builtScale = frame.scale;
    _builtOrigin = origin;
    _builtAngle = angle;
    // Setting the pose again refreshes the shapes' bounds in the broad phase.
    if (_ownBody)
        _ownBody->SetTransform(b2Vec2(_builtOrigin.x, _builtOrigin.y), _builtAngle);
    else
        _body->SetTransform(_body->GetPosition(), _body->GetAngle());
    if (_attached) PhysicsAccess::ApplyMass(*_attached);  // the mass follows the new shapes
    // SetTransform wakes nothing, so a sleeping body would go on resting on the old shape.
    if (_body->GetType() == b2_dynamicBody)
        _body->SetAwake(true);
    else
        PhysicsWorld::Current().WakeAround(*_body);
    return true;
}

// Hands out the next slot, growing the list only when all are used, so repeated reshapes need no
// new memory. A reused slot still holds old values: the caller must set the type, the matching
// shape and massKnown. The reference may dangle after the next call, which can move the list.
detail::StagedShape& Collider2D::NextStagedShape() {
    std::vector<detail::StagedShape>& staged = _physics->stagedShapes;
    if (_physics->stagedCount == staged.size()) staged.emplace_back();
    return staged[_physics->stagedCount++];
}

void Collider2D::AddShape(const b2Shape& shape) { AddShapeWith(shape, nullptr); }

void Collider2D::AddShape(const b2Shape& shape, const b2MassData& mass) { AddShapeWith(shape, &mass); }

// The one place where a shape goes either to the staging list or into a new fixture, so
// BuildShapes need not know which is under way.
void Collider2D::AddShapeWith(const b2Shape& shape, const b2MassData* mass) {
    if (_staging) {
        detail::StagedShape& s = NextStagedShape();
        s.massKnown = mass != nullptr;
        if (mass) s.mass = *mass;
        s.type = shape.GetType();
        switch (s.type) {
            case b2Shape::e_circle:
                s.circle = static_cast<const b2CircleShape&>(shape);
                break;
            case b2Shape::e_polygon:
                s.polygon = static_cast<const b2PolygonShape&>(shape);
                break;
            // Whatever is not a circle or a polygon is copied as an edge, so only these three
            // types may be passed in.
            default:
                s.edge = static_cast<const b2EdgeShape&>(shape);
                break;
        }
        return;
    }
    b2FixtureDef def;
    def.shape = &shape;
    // With density 1 the mass Box2D computes for a fixture equals its area.
    def.density = 1;
    def.friction = _friction;
    def.restitution = _bounciness;
    def.isSensor = _isTrigger;
    // A raw pointer back to this collider: the fixtures must be gone, through Detach, before the
    // collider is.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _fixtures.push_back(_body->CreateFixture(&def));
    _extentsKnown = false;
    KeptMass kept;
    if (mass) kept = {mass->mass, ToVec(mass->center), mass->I, true};
    _fixtureMass.push_back(kept);
}

// Takes points already mapped to the body's frame, in any order, and adds their convex hull; a
// dent in the outline is filled. On an error nothing has been added.
ShapeError Collider2D::AddPolygon(const Vector2* points, size_t count) {
    if (count < 3 || count > static_cast<size_t>(b2_maxPolygonVertices))
        return "a polygon needs 3 to " + std::to_string(b2_maxPolygonVertices) + " points (got " +
               std::to_string(count) + ")";
    // Weld points closer than Box2D does, then take the hull; Box2D asserts on less than 3.
    constexpr float WELD = 0.5f * b2_linearSlop;
    b2Vec2 kept[b2_maxPolygonVertices];
    int n = 0;
    for (size_t i = 0; i < count; ++i) {
        const b2Vec2 p(points[i].x, points[i].y);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "a point is not a number";
        // The message is made only for a point out of range: this runs at every reshape.
        if (std::abs(p.x) > PhysicsRange::MAX_LENGTH || std::abs(p.y) > PhysicsRange::MAX_LENGTH)
            return "a point with the scale and offset " +
                   PhysicsRange::Beyond(points[i], PhysicsRange::MAX_LENGTH);
        bool unique = true;
        // Of several points closer than WELD the first is kept.
        for (int k = 0; k < n && unique; ++k) unique = b2DistanceSquared(p, kept[k]) >= WELD * WELD;
        if (unique) kept[n++] = p;
    }
    // Insertion sort by x, then y: at most 8 points.
    for (int i = 1; i < n; ++i)
        for (int k = i; k > 0 && (kept[k].x < kept[k - 1].x ||
                                  (kept[k].x == kept[k - 1].x && kept[k].y < kept[k - 1].y));
             --k)
            std::swap(kept[k], kept[k - 1]);
    // Monotone chain, dropping collinear points; counter-clockwise.
    b2Vec2 hull[2 * b2_maxPolygonVertices];
    int h = 0;
    // Above 0 for a left turn at `a`: (0, 0), (1, 0), (1, 1) gives 1. Points in line give 0, which
    // the loops below drop as well.
    auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) { return b2Cross(a - o, b - o); };
    // The lower side, from left to right. The unit square, sorted as (0, 0), (0, 1), (1, 0), (1,
    // 1), leaves (0, 0), (1, 0), (1, 1).
    for (int i = 0; i < n; ++i) {
        while (h >= 2 && cross(hull[h - 2], hull[h - 1], kept[i]) <= 0) --h;
        hull[h++] = kept[i];
    }
    // The upper side, back from right to left; `lower` keeps the loop from removing points of the
    // lower side. For the square it adds (0, 1) and then (0, 0) again.
    for (int i = n - 2, lower = h + 1; i >= 0; --i) {
        while (h >= lower && cross(hull[h - 2], hull[h - 1], kept[i]) <= 0) --h;
        hull[h++] = kept[i];
    }
    if (h > 0) --h;  // the last point repeats the first
    float area = 0;
    // Sums the cross products around the hull, twice the area: 2 for the unit square, halved to 1.
    // An empty hull skips the loop.
    for (int i = 0; i < h; ++i) area += b2Cross(hull[i], hull[(i + 1) % h]);
    area *= 0.5f;
    // Box2D must not be given such a hull; the negated test also stops an area that is NaN.
    if (h < 3 || !(area > 1e-6f)) return "the points enclose no area";
    b2PolygonShape poly;
    poly.Set(hull, h);
    AddShape(poly);
    return {};
}

ShapeError Collider2D::AddRectangle(const Vector2* corners) {
    b2Vec2 p[4];
    bool inRange = true;
    for (int i = 0; i < 4; ++i) {
        p[i].Set(corners[i].x, corners[i].y);
        // NaN fails the comparison, so AddPolygon gets the corners and reports them.
        inRange = inRange && std::abs(p[i].x) <= PhysicsRange::MAX_LENGTH &&
                  std::abs(p[i].y) <= PhysicsRange::MAX_LENGTH;
    }
    // Out of range, small or nearly flat rectangles take the general path and its errors.
    if (!inRange) return AddPolygon(corners, 4);
    if (_staging) {
        // Made in its staging place: a reshape copies it once, into the fixture.
        detail::StagedShape& s = NextStagedShape();
        if (detail::MakeRectangleShape(p, s.polygon, s.mass)) {
            s.type = b2Shape::e_polygon;
            s.massKnown = true;
            return {};
        }
        // Gives the slot back before AddPolygon takes its own; otherwise the count would be one
        // too high and Reshape would refuse.
        --_physics->stagedCount;
        return AddPolygon(corners, 4);
    }
    b2PolygonShape poly;
    b2MassData mass;
    if (!detail::MakeRectangleShape(p, poly, mass)) return AddPolygon(corners, 4);
    AddShape(poly, mass);
    return {};
}

// Brings the fixtures up to date with the object before a step. The layer is checked first, since
// changing it does not mark the transform as moved.
void Collider2D::SyncBeforeStep() {
    Transform& t = transform();
    if (_layer != gameObject().layer) {
        // Box2D asks the contact filter again for this collider's pairs.
        _layer = gameObject().layer;
        for (b2Fixture* f : _fixtures) f->Refilter();
    }
    if (!PhysicsAccess::MovedByCode(t)) return;
    Vector2 origin;
    float angle;
    Vector2 scale;
    RelativePose(_attached ? &_attached->transform() : nullptr, origin, angle, scale);
    // Under a rigidbody the relative pose counts: when collider and body move together it stays
    // the same and nothing is rebuilt. On a static body only a new scale needs new shapes, as a
    // move just shifts the body below.
    if (!Near(scale, _builtScale) ||
        (_attached && (!Near(origin, _builtOrigin) || std::abs(angle - _builtAngle) > 1e-5f))) {
        if (!Reshape(origin, angle, scale)) Attach();
    } else if (_ownBody && std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(angle)) {
        // A pose that is not finite leaves the static body where it was.
        _ownBody->SetTransform(b2Vec2(origin.x, origin.y), angle);
        PhysicsWorld::Current().WakeAround(*_ownBody);
    }
    // A body on the same transform clears the flag after reading it.
    if (!_attached || &_attached->transform() != &t) PhysicsAccess::ClearMovedByCode(t);
}

// The fixtures stay, as material does not affect the shape. In Box2D these setters alone do not
// alter the friction or restitution of contacts that already exist.
void Collider2D::ApplyMaterial() {
    for (b2Fixture* f : _fixtures) {
        f->SetFriction(_friction);
        f->SetRestitution(_bounciness);
    }
}

void Collider2D::SetOffset(Vector2 o) {
    if (!PhysicsRange::Accept(*this, std::string(ColliderTypeName()) + ".offset",
                              PhysicsRange::Beyond(o, PhysicsRange::MAX_LENGTH)))
        return;
    _offset = o;
    Rebuild();
}

void Collider2D::SetIsTrigger(bool value) {
    // Setting the same value must not remake the fixtures, or touching contacts would end and
    // begin again.
    if (value == _isTrigger) return;
    _isTrigger = value;
    // New fixtures: contacts of the old kind exit, the new kind enters in the next step.
    if (_body) Attach();
}

void Collider2D::SetFriction(float f) {
    // Negative values and NaN are ignored without a message; values too large go through Accept.
    if (!(f >= 0)) return;
    if (!PhysicsRange::Accept(*this, std::string(ColliderTypeName()) + ".friction",
                              PhysicsRange::Beyond(f, PhysicsRange::MAX_FRICTION)))
        return;
    _friction = f;
    ApplyMaterial();
}

void Collider2D::SetBounciness(float b) {
    if (!(b >= 0)) return;
    if (!PhysicsRange::Accept(*this, std::string(ColliderTypeName()) + ".bounciness",
                              PhysicsRange::Beyond(b, PhysicsRange::MAX_BOUNCINESS)))
        return;
    _bounciness = b;
    ApplyMaterial();
}

namespace {

// The corners of the world box around the fixtures' shapes as placed by `xf`.
void WorldBox(const b2Transform& xf, const InlineList<b2Fixture*, 2>& fixtures, b2Vec2& lo, b2Vec2& hi) {
    // Starts inside out so that the first point sets both corners. With no fixtures it stays so,
    // hence the callers test for that first.
    lo = b2Vec2(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    hi = -lo;
    auto add = [&](const b2Vec2& p, float r) {
        lo = b2Min(lo, p - b2Vec2(r, r));
        hi = b2Max(hi, p + b2Vec2(r, r));
    };
    for (const b2Fixture* f : fixtures) {
        const b2Shape* s = f->GetShape();
        switch (s->GetType()) {
            case b2Shape::e_circle: {
                const auto* c = static_cast<const b2CircleShape*>(s);
                add(b2Mul(xf, c->m_p), c->m_radius);
                break;
            }
            case b2Shape::e_polygon: {
                const auto* p = static_cast<const b2PolygonShape*>(s);
                // Vertices are added without the polygon's skin radius, so the box lies tight on
                // them.
                for (int i = 0; i < p->m_count; ++i) add(b2Mul(xf, p->m_vertices[i]), 0);
                break;
            }
            case b2Shape::e_edge: {
                const auto* e = static_cast<const b2EdgeShape*>(s);
                add(b2Mul(xf, e->m_vertex1), 0);
                add(b2Mul(xf, e->m_vertex2), 0);
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace

// The box is flat, with the transform's z on both sides. Without fixtures only the centre is set,
// to the transform's position.
Bounds Collider2D::bounds() const {
    Bounds out;
    const float z = transform().position().z;
    if (_fixtures.empty()) {
        out.center = transform().position();
        return out;
    }
    b2Vec2 lo, hi;
    WorldBox(_body->GetTransform(), _fixtures, lo, hi);
    out.SetMinMax(Vector3(lo.x, lo.y, z), Vector3(hi.x, hi.y, z));
    return out;
}

// Half the size of the world box: corners (0, 0) and (4, 2) give (2, 1). Kept while the body's
// transform is the same bit for bit; adding, reshaping or removing fixtures clears it.
Vector2 Collider2D::extents() const {
    if (_fixtures.empty()) return Vector2(0);
    const b2Transform& xf = _body->GetTransform();
    const uint32_t key[4] = {std::bit_cast<uint32_t>(xf.p.x), std::bit_cast<uint32_t>(xf.p.y),
                             std::bit_cast<uint32_t>(xf.q.s), std::bit_cast<uint32_t>(xf.q.c)};
    if (_extentsKnown && std::equal(key, key + 4, _extentsKey)) return _extents;
    b2Vec2 lo, hi;
    WorldBox(xf, _fixtures, lo, hi);
    // As Bounds::SetMinMax computes it.
    _extents = (Vector2(hi.x, hi.y) - Vector2(lo.x, lo.y)) * 0.5f;
    std::copy(key, key + 4, _extentsKey);
    _extentsKnown = true;
    return _extents;
}

// Returns the point itself when it lies inside a shape or when there are no shapes. Otherwise
// measures from a circle of radius 0 at the point to each fixture and keeps the nearest result; on
// a tie the first fixture wins.
Vector2 Collider2D::ClosestPoint(Vector2 point) const {
    if (_fixtures.empty()) return point;
    if (OverlapPoint(point)) return point;
    b2CircleShape dot;
    dot.m_radius = 0;
    float best = std::numeric_limits<float>::max();
    Vector2 result = point;
    for (const b2Fixture* f : _fixtures) {
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2DistanceInput in;
            in.proxyA.Set(f->GetShape(), child);
            in.proxyB.Set(&dot, 0);
            in.transformA = _body->GetTransform();
            in.transformB.Set(b2Vec2(point.x, point.y), 0);
            // Leaves out the polygon skin; a circle's radius is then taken off by hand below.
            in.useRadii = false;
            b2SimplexCache cache;
            // b2Distance reads the cache as a starting guess, so the count must be 0 on a first
            // call.
            cache.count = 0;
            b2DistanceOutput out;
            b2Distance(&out, &cache, &in);
            const float r = f->GetShape()->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0.0f;
            const float d = out.distance - r;
            if (d >= best) continue;
            best = d;
            b2Vec2 p = out.pointA;
            // For a circle pointA is the centre, so it is moved out to the rim: centre (0, 0),
            // radius 1 and point (3, 0) give (1, 0). The epsilon test avoids a division by zero.
            if (r > 0 && out.distance > b2_epsilon) p += (r / out.distance) * (out.pointB - out.pointA);
            result = ToVec(p);
        }
    }
    return result;
}

// Edges have no inside, so for them TestPoint is false. Triggers count like other colliders.
bool Collider2D::OverlapPoint(Vector2 point) const {
    const b2Vec2 p(point.x, point.y);
    for (const b2Fixture* f : _fixtures)
        if (f->TestPoint(p)) return true;
    return false;
}

ColliderDistance2D Collider2D::Distance(const Collider2D& other) const {
    return Physics2D::Distance(*this, other);
}

}  // namespace engine
