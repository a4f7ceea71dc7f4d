/*
 * Keeps a Box2D body in step with a component's fields and its object's transform. Setters of
 * settings and velocities write the field and, while a body exists, the body too; CreateBody picks
 * up whatever was set before. OnEnable makes the body and gathers its colliders, and OnDisable
 * releases them and saves the velocity. SyncBeforeStep carries a transform moved by code into the
 * body, and SyncAfterStep writes an awake body's pose back. Box2D recomputes the mass from the
 * shapes on several calls, so ApplyMass has to follow those to restore the configured mass.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsRange.h"
#include "engine/physics/detail/BodyMass.h"
#include "engine/physics/detail/PhysicsAccess.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

using detail::PhysicsAccess;
using detail::PhysicsWorld;

// Loaded values pass through the same setters, and so the same checks, as values set by code.
// bodyType and isKinematic both write _bodyType: the later one wins, and isKinematic false makes
// even a Static body Dynamic.
DF_REFLECT(Rigidbody2D, "Rigidbody2D") {
    type.Base<Behaviour>();
    type.Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType);
    type.Property("isKinematic", &Rigidbody2D::isKinematic, &Rigidbody2D::SetIsKinematic);
    type.Property("mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass);
    type.Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale);
    type.Property("drag", &Rigidbody2D::drag, &Rigidbody2D::SetDrag);
    type.Property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag);
    type.Property("constraints", &Rigidbody2D::constraints, &Rigidbody2D::SetConstraints);
    type.Property("simulated", &Rigidbody2D::simulated, &Rigidbody2D::SetSimulated);
}

namespace {

b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The z angle in radians of a rotation (the 2D rotation of a transform).
float ZAngle(const Quaternion& q) {
    // glm indexes columns first, so for a turn about z m[0][1] is the sine and m[1][1] the cosine.
    // A quarter turn gives atan2(1, 0), about 1.571.
    const glm::mat3 m = glm::mat3_cast(q);
    return std::atan2(m[0][1], m[1][1]);
}

// Appends the colliders of `obj` and of its active children, in the order of
// GetComponentsInChildren.
void CollidersBelow(const GameObject& obj, std::vector<Collider2D*>& out) {
    // Stops the whole branch: nothing below an inactive object is visited.
    if (!obj.activeInHierarchy()) return;
    obj.GetComponents(out);
    for (Transform* child : obj.transform().children()) CollidersBelow(child->gameObject(), out);
}

}  // namespace

void Rigidbody2D::OnEnable() {
    CreateBody();
    PhysicsWorld& physics = PhysicsWorld::Current();
    // Registered once the body exists, and OnDisable unregisters before destroying it, because
    // Teleport and SyncAfterStep use _body without a null check.
    physics.Add(*this);
    // Colliders already enabled below this object whose nearest body is now this one.
    std::vector<Collider2D*> below = std::move(physics.spareColliders);
    // The shared buffer was moved out above, so a nested use of it during the loop finds an empty
    // vector and cannot change the one being walked. Handing it back at the end keeps its capacity
    // for the next call.
    below.clear();
    CollidersBelow(gameObject(), below);
    for (Collider2D* c : below)
        if (c->isActiveAndEnabled() && c->attachedRigidbody() != this && PhysicsAccess::FindBody(*c) == this)
            PhysicsAccess::Attach(*c);
    below.clear();
    physics.spareColliders = std::move(below);
}

void Rigidbody2D::OnDisable() {
    PhysicsWorld& physics = PhysicsWorld::Current();
    physics.Remove(*this);
    std::vector<Collider2D*> shapes = std::move(physics.spareColliders);
    // The loops walk a copy because Rigidbody2D::Detach erases from _colliders.
    shapes.assign(_colliders.begin(), _colliders.end());
    for (Collider2D* c : shapes) PhysicsAccess::Detach(*c);
    // Comes after the detaching: b2World::DestroyBody frees the fixtures still on a body, which
    // would leave their colliders with dangling pointers.
    DestroyBody();
    // Colliders that stay active fall back to another body or a static one of their own.
    for (Collider2D* c : shapes)
        if (c->IsAlive() && c->enabled() && c->gameObject().activeInHierarchy() &&
            !c->gameObject().pendingDestroy())
            PhysicsAccess::Attach(*c);
    shapes.clear();
    physics.spareColliders = std::move(shapes);
    physics.contacts.Flush();
}

void Rigidbody2D::CreateBody() {
    if (_body) return;
    PhysicsWorld& physics = PhysicsWorld::Current();
    b2World& world = physics.world;
    const Transform& t = transform();
    Vector3 p = t.position();
    float angle = ZAngle(t.rotation());
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
        // Box2D aborts on such a body; it starts at the origin instead.
        Log::Error(
            gameObject().name +
                ": Rigidbody2D: the transform's position is not a number; the body starts at the origin",
            this);
        p = Vector3(0, 0, std::isfinite(p.z) ? p.z : 0);
        angle = 0;
        // The transform takes the body's pose at the next write-back, not the other way round.
        PhysicsAccess::ClearMovedByCode(transform());
    } else if (const std::string beyond =
                   PhysicsRange::Beyond(Vector2(p.x, p.y), PhysicsRange::MAX_COORDINATE);
               !beyond.empty()) {
        Log::Error(gameObject().name + ": Rigidbody2D: the transform's position " + beyond +
                       "; the body starts at the origin",
                   this);
        p = Vector3(0, 0, p.z);
        angle = 0;
        // Left set, the flag would make SyncBeforeStep teleport to the same refused position and
        // log a second error.
        PhysicsAccess::ClearMovedByCode(transform());
    }
    b2BodyDef def;
    def.type = ToBox2D(_bodyType);
    def.position.Set(p.x, p.y);
    def.angle = angle;
    def.linearVelocity.Set(_velocity.x, _velocity.y);
    def.angularVelocity = _angularVelocity * DEG2RAD;
    def.linearDamping = _drag;
    def.angularDamping = _angularDrag;
    def.gravityScale = _gravityScale;
    def.fixedRotation = HasConstraint(_constraints, RigidbodyConstraints2D::FreezeRotation);
    def.enabled = _simulated;
    // Leads from the b2Body back to this component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _body = world.CreateBody(&def);
    ++physics.bodyChanges;
    // Axes that are already frozen are held where the body starts, which is the origin if the
    // transform's position was refused.
    _held = {p.x, p.y};
    _z = p.z;
    // The new body has no fixtures yet; this gives it the configured mass with zero inertia until
    // shapes arrive.
    ApplyMass();
}

void Rigidbody2D::DestroyBody() {
    if (!_body) return;
    // Read before the body goes, so a component that is disabled and enabled again continues at
    // the same speed. The field is in degrees, Box2D's value in radians.
    _velocity = {_body->GetLinearVelocity().x, _body->GetLinearVelocity().y};
    _angularVelocity = _body->GetAngularVelocity() * RAD2DEG;
    PhysicsWorld& physics = PhysicsWorld::Current();
    physics.world.DestroyBody(_body);
    ++physics.bodyChanges;
    _body = nullptr;
}

// Attaching a collider twice lists it once but still refreshes the mass.
void Rigidbody2D::Attach(Collider2D& c) {
    if (!_colliders.Contains(&c)) _colliders.push_back(&c);
    ApplyMass();
}

void Rigidbody2D::Detach(Collider2D& c) {
    _colliders.Erase(&c);
    // The mass is summed over the fixtures on the body, not over _colliders, so a fixture still
    // there at this point still counts.
    ApplyMass();
}

// Spreads _mass over the shapes by area. Needed after each change of fixtures, body type or fixed
// rotation; bodies that are not dynamic have no mass in Box2D and are left alone.
void Rigidbody2D::ApplyMass() {
    if (!_body || _body->GetType() != b2_dynamicBody) return;
    // Box2D's sums over the shapes, with the mass data the colliders keep for them.
    b2MassData md = detail::ResetMassData(*_body, [](b2Fixture& f, b2MassData& m) {
        const auto* c = reinterpret_cast<const Collider2D*>(f.GetUserData().pointer);
        // Kept only at the density every collider gives its fixtures.
        if (!c || f.GetDensity() != 1.0f) {
            f.GetMassData(&m);
            return;
        }
        // Fixtures and KeptMasses are parallel lists: index i must mean the same fixture in both.
        // A fixture that is not listed is measured directly and not kept.
        const auto& fixtures = PhysicsAccess::Fixtures(*c);
        size_t i = 0;
        while (i < fixtures.size() && fixtures[i] != &f) ++i;
        if (i == fixtures.size()) {
            f.GetMassData(&m);
            return;
        }
        auto& kept = PhysicsAccess::KeptMasses(*c)[i];
        if (!kept.known) {
            f.GetMassData(&m);
            // Written through a reference into the collider's own list, and reused until known is
            // cleared. Code that changes a fixture's shape must clear it, or the body keeps the
            // old centre and inertia.
            kept = {m.mass, {m.center.x, m.center.y}, m.I, true};
            return;
        }
        m.mass = kept.mass;
        m.center.Set(kept.center.x, kept.center.y);
        m.I = kept.inertia;
    });
    if (md.mass > 0) {
        // Inertia grows linearly with mass, so one factor serves both. Shapes of area 1 and 3 at
        // density 1 sum to 4; with _mass 2, k is 0.5 and the inertia halves. The centre does not
        // move.
        const float k = _mass / md.mass;
        md.I *= k;
        md.mass = _mass;
    } else {
        md.mass = _mass;
        md.center.SetZero();
        md.I = 0;
    }
    detail::SetMassDataAfterReset(*_body, md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == _bodyType) return;
    _bodyType = type;
    if (!_body) return;
    _body->SetType(ToBox2D(type));
    // b2Body::SetType resets the mass from the fixtures' densities, so _mass is applied again. It
    // also destroys the body's contacts, hence the flush.
    ApplyMass();
    PhysicsWorld::Current().contacts.Flush();
}

void Rigidbody2D::SetMass(float kg) {
    if (!PhysicsRange::Accept(*this, "Rigidbody2D.mass", PhysicsRange::Beyond(kg, PhysicsRange::MAX_MASS)))
        return;
    // Written as a negated test so that not-a-number fails it too, which the range check above
    // lets through.
    if (!(kg > 0) || !std::isfinite(kg)) {
        Log::Error(gameObject().name + ": Rigidbody2D.mass must be above 0 (got " + std::to_string(kg) + ")",
                   this);
        return;
    }
    _mass = kg;
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float s) {
    if (!std::isfinite(s)) return;
    if (!PhysicsRange::Accept(*this, "Rigidbody2D.gravityScale",
                              PhysicsRange::Beyond(s, PhysicsRange::MAX_GRAVITY_SCALE)))
        return;
    _gravityScale = s;
    if (_body) _body->SetGravityScale(s);
}

void Rigidbody2D::SetDrag(float d) {
    // Negative values and not-a-number are dropped without a log line; only too large a value is
    // reported.
    if (!(d >= 0)) return;
    if (!PhysicsRange::Accept(*this, "Rigidbody2D.drag", PhysicsRange::Beyond(d, PhysicsRange::MAX_DAMPING)))
        return;
    _drag = d;
    if (_body) _body->SetLinearDamping(d);
}

void Rigidbody2D::SetAngularDrag(float d) {
    if (!(d >= 0)) return;
    if (!PhysicsRange::Accept(*this, "Rigidbody2D.angularDrag",
                              PhysicsRange::Beyond(d, PhysicsRange::MAX_DAMPING)))
        return;
    _angularDrag = d;
    if (_body) _body->SetAngularDamping(d);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
    // The flags that were not set before. Going from FreezePositionX (1) to FreezeAll (7) gives 7
    // & 6 = 6, so y is held at the body's present place while x keeps the value it was already
    // held at.
    const RigidbodyConstraints2D added = c & ~_constraints;
    _constraints = c & RigidbodyConstraints2D::FreezeAll;
    if (!_body) return;
    if (added != RigidbodyConstraints2D::None) {
        // Newly frozen axes hold where the body is now.
        const b2Vec2 p = _body->GetPosition();
        if (HasConstraint(added, RigidbodyConstraints2D::FreezePositionX)) _held.x = p.x;
        if (HasConstraint(added, RigidbodyConstraints2D::FreezePositionY)) _held.y = p.y;
    }
    ApplyConstraints();
}

void Rigidbody2D::ApplyConstraints() {
    const bool fixed = HasConstraint(_constraints, RigidbodyConstraints2D::FreezeRotation);
    if (_body->IsFixedRotation() != fixed) {
        // SetFixedRotation makes Box2D reset the mass data, so the configured mass must be put
        // back. Doing it on a real change only avoids that work, and the loss of angular velocity
        // that comes with it.
        _body->SetFixedRotation(fixed);
        ApplyMass();
    }
    HoldFrozenAxes();
}

void Rigidbody2D::SetSimulated(bool value) {
    if (value == _simulated) return;
    _simulated = value;
    if (!_body) return;
    // Disabling a body destroys its contacts at once, so the flush follows here and does not wait
    // for the next step.
    _body->SetEnabled(value);
    PhysicsWorld::Current().contacts.Flush();
}

Vector2 Rigidbody2D::velocity() const {
    if (!_body) return _velocity;
    const b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (!Finite(v)) return;
    _velocity = v;
    if (_body) _body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    return _body ? _body->GetAngularVelocity() * RAD2DEG : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    _angularVelocity = degreesPerSecond;
    if (_body) _body->SetAngularVelocity(degreesPerSecond * DEG2RAD);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!_body || !Finite(force)) return;
    const b2Vec2 f(force.x, force.y);
    // An impulse changes the velocity immediately: 6 N·s on 2 kg adds 3 m/s. A force is summed by
    // Box2D until the step uses it. Both wake the body, and Box2D ignores both on bodies that are
    // not dynamic.
    if (mode == ForceMode2D::Impulse)
        _body->ApplyLinearImpulseToCenter(f, true);
    else
        _body->ApplyForceToCenter(f, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!_body || !std::isfinite(torque)) return;
    if (mode == ForceMode2D::Impulse)
        _body->ApplyAngularImpulse(torque, true);
    else
        _body->ApplyTorque(torque, true);
}

void Rigidbody2D::Sleep() {
    // Box2D also clears the velocity and any pending force of a body put to sleep this way.
    if (_body) _body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (_body) _body->SetAwake(true);
}

bool Rigidbody2D::IsSleeping() const { return !_body || !_body->IsEnabled() || !_body->IsAwake(); }

// With a body, a transform just moved by code does not show here until SyncBeforeStep has
// teleported the body.
Vector2 Rigidbody2D::position() const {
    if (!_body) {
        const Vector3 p = transform().position();
        return {p.x, p.y};
    }
    return {_body->GetPosition().x, _body->GetPosition().y};
}

float Rigidbody2D::rotation() const {
    return _body ? _body->GetAngle() * RAD2DEG : ZAngle(transform().rotation()) * RAD2DEG;
}

void Rigidbody2D::SetPosition(Vector2 p) {
    if (!Finite(p)) return;
    if (!PhysicsRange::Accept(*this, "Rigidbody2D.position",
                              PhysicsRange::Beyond(p, PhysicsRange::MAX_COORDINATE)))
        return;
    if (!_body) {
        transform().SetPosition(Vector3(p, transform().position().z));
        return;
    }
    _body->SetTransform(b2Vec2(p.x, p.y), _body->GetAngle());
    // Without this, HoldFrozenAxes would pull a body with frozen axes back to its old place.
    _held = p;
    const float a = _body->GetAngle();
    // The transform gets a pure z rotation and the depth in _z, since Box2D knows neither depth
    // nor tilt.
    PhysicsAccess::SetWorldPose(transform(), Vector3(p, _z), glm::angleAxis(a, Vector3(0, 0, 1)));
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    if (!_body) {
        transform().SetRotation(glm::angleAxis(degrees * DEG2RAD, Vector3(0, 0, 1)));
        return;
    }
    // Works under FreezeRotation as well: fixed rotation stops torques from turning the body, not
    // SetTransform.
    _body->SetTransform(_body->GetPosition(), degrees * DEG2RAD);
    const b2Vec2 p = _body->GetPosition();
    PhysicsAccess::SetWorldPose(transform(), Vector3(p.x, p.y, _z),
                                glm::angleAxis(degrees * DEG2RAD, Vector3(0, 0, 1)));
}

// Takes the transform's pose into the body, which must exist. A refused pose leaves the body,
// _held and _z as they were.
void Rigidbody2D::Teleport() {
    Transform& t = transform();
    const Vector3 p = t.position();
    const float angle = ZAngle(t.rotation());
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
        Log::Error(gameObject().name + ": Rigidbody2D: the transform was moved to an invalid position", this);
        return;
    }
    if (const std::string beyond = PhysicsRange::Beyond(Vector2(p.x, p.y), PhysicsRange::MAX_COORDINATE);
        !beyond.empty()) {
        Log::Error(gameObject().name + ": Rigidbody2D: the transform was moved out of range (position " +
                       beyond + ")",
                   this);
        return;
    }
    _body->SetTransform(b2Vec2(p.x, p.y), angle);
    // SetTransform wakes neither the body nor those touching it, so both are seen to here;
    // sleeping neighbours of a moved kinematic or static body would otherwise stay asleep.
    _body->SetAwake(true);
    if (_body->GetType() != b2_dynamicBody) PhysicsWorld::Current().WakeAround(*_body);
    _held = {p.x, p.y};
    _z = p.z;
}

// Runs on both sides of the step: before it to remove velocity along frozen axes, after it to undo
// any drift the solver caused. The other axis keeps its position and velocity.
void Rigidbody2D::HoldFrozenAxes() {
    if (!_body || _body->GetType() == b2_staticBody) return;
    const bool fx = HasConstraint(_constraints, RigidbodyConstraints2D::FreezePositionX);
    const bool fy = HasConstraint(_constraints, RigidbodyConstraints2D::FreezePositionY);
    if (!fx && !fy) return;
    b2Vec2 p = _body->GetPosition();
    b2Vec2 v = _body->GetLinearVelocity();
    if (fx) {
        p.x = _held.x;
        v.x = 0;
    }
    if (fy) {
        p.y = _held.y;
        v.y = 0;
    }
    // Skipped when nothing drifted, because SetTransform updates every fixture in the broad-phase.
    if (p.x != _body->GetPosition().x || p.y != _body->GetPosition().y)
        _body->SetTransform(p, _body->GetAngle());
    // Box2D wakes a body only for a nonzero velocity, so a sleeping body, whose velocity is zero,
    // stays asleep.
    _body->SetLinearVelocity(v);
}

void Rigidbody2D::SyncBeforeStep() {
    Transform& t = transform();
    if (PhysicsAccess::MovedByCode(t)) {
        Teleport();
        // Cleared even when Teleport refused the pose, so a bad move is logged once and not at
        // every step.
        PhysicsAccess::ClearMovedByCode(t);
    }
    // After the teleport, which moves _held; the other way round the axes would be held at the old
    // place first.
    HoldFrozenAxes();
}

void Rigidbody2D::SyncAfterStep() {
    HoldFrozenAxes();
    // Bodies that did not move by simulation are skipped, which leaves their transforms untouched.
    if (!_body->IsAwake() || !_body->IsEnabled() || _body->GetType() == b2_staticBody) return;
    const b2Transform& xf = _body->GetTransform();
    // cos and sin of the angle give the half-angle rotation about z without trigonometry.
    const float c = xf.q.c, s = xf.q.s;
    // The max guards against rounding: a cosine a hair outside -1 to 1 would otherwise give the
    // root of a negative number. At a quarter turn c is 0 and s is 1, so both halves are about
    // 0.707.
    const float halfCos = std::sqrt(std::max(0.0f, (1.0f + c) * 0.5f));
    float halfSin = std::sqrt(std::max(0.0f, (1.0f - c) * 0.5f));
    // The root loses the direction of the turn, and the sine's sign restores it: at minus 90
    // degrees s is -1 and halfSin becomes about -0.707.
    if (s < 0) halfSin = -halfSin;
    PhysicsAccess::SetWorldPose(transform(), Vector3(xf.p.x, xf.p.y, _z), Quaternion(halfCos, 0, 0, halfSin));
}

}  // namespace engine
