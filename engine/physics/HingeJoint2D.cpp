/*
 * Keeps the hinge's settings in the component and mirrors them into a Box2D revolute joint that
 * exists only while it can. TryCreate may be called at any time: it does nothing when a joint
 * exists or a body is not ready, and otherwise builds the joint from the stored fields. Setters
 * store first, then either remake the joint (bodies and anchors) or update the live one (motor and
 * limits). Degrees are kept in the fields and converted to radians at the Box2D boundary.
 */
#include "engine/physics/HingeJoint2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include "engine/assets/AssetCodecs.h"
#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/PhysicsAccess.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

using detail::PhysicsAccess;
using detail::PhysicsWorld;

DF_REFLECT(JointMotor2D, "JointMotor2D") {
    type.Field("motorSpeed", &JointMotor2D::motorSpeed);
    type.Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
}

DF_REFLECT(JointAngleLimits2D, "JointAngleLimits2D") {
    type.Field("min", &JointAngleLimits2D::min);
    type.Field("max", &JointAngleLimits2D::max);
}

DF_REFLECT(HingeJoint2D, "HingeJoint2D") {
    type.Base<Behaviour>();
    // A field, not a property: the ref is resolved after the whole template is built.
    type.Field("connectedBody", &HingeJoint2D::_connectedBody);
    type.Property("anchor", &HingeJoint2D::anchor, &HingeJoint2D::SetAnchor);
    type.Property("connectedAnchor", &HingeJoint2D::connectedAnchor, &HingeJoint2D::SetConnectedAnchor);
    type.Property("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor,
                  &HingeJoint2D::SetAutoConfigureConnectedAnchor);
    type.Property("useMotor", &HingeJoint2D::useMotor, &HingeJoint2D::SetUseMotor);
    type.Property("motor", &HingeJoint2D::motor, &HingeJoint2D::SetMotor);
    type.Property("useLimits", &HingeJoint2D::useLimits, &HingeJoint2D::SetUseLimits);
    type.Property("limits", &HingeJoint2D::limits, &HingeJoint2D::SetLimits);
}

void HingeJoint2D::OnEnable() {
    // Logged once per component. Registration goes on regardless, and TryCreate looks the body up
    // afresh, so a Rigidbody2D added later can still be used.
    if (!GetComponent<Rigidbody2D>() && !_reportedMissingBody) {
        _reportedMissingBody = true;
        Log::Error(gameObject().name +
                       ": HingeJoint2D needs a Rigidbody2D on the same object; the joint does nothing",
                   this);
    }
    PhysicsWorld::Current().Add(*this);
    TryCreate();
}

void HingeJoint2D::OnDisable() {
    PhysicsWorld::Current().Remove(*this);
    DestroyJoint();
}

void HingeJoint2D::DestroyJoint() {
    if (!_joint) return;
    PhysicsWorld::Current().world.DestroyJoint(_joint);
    // TryCreate takes a non-null pointer to mean the joint exists, so it has to be cleared before
    // a remake.
    _joint = nullptr;
}

void HingeJoint2D::TryCreate() {
    if (_joint || !isActiveAndEnabled()) return;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    // No error here: a body that is absent or disabled is a state to wait out, and a later call
    // tries again.
    if (!own || !PhysicsAccess::Body(*own) || !PhysicsAccess::Body(*own)->IsEnabled()) return;
    PhysicsWorld& physics = PhysicsWorld::Current();
    // Box2D joints need two bodies, so the world is represented by the ground body.
    b2Body* other = physics.ground;
    const Rigidbody2D* connected = nullptr;
    if (_connectedBody) {
        connected = _connectedBody.Get();
        if (connected == own) {
            if (!_reportedSelf) {
                _reportedSelf = true;
                Log::Error(gameObject().name +
                               ": HingeJoint2D.connectedBody is its own body; the joint does nothing",
                           this);
            }
            return;
        }
        // A connected body out of the simulation: wait until it returns.
        b2Body* connectedBody = PhysicsAccess::Body(*connected);
        if (!connectedBody || !connectedBody->IsEnabled()) return;
        other = connectedBody;
    }
    b2Body* mine = PhysicsAccess::Body(*own);
    const Vector3 a = transform().TransformPoint(Vector3(_anchor, 0));
    if (!std::isfinite(a.x) || !std::isfinite(a.y)) return;
    const b2Vec2 anchorWorld(a.x, a.y);
    b2Vec2 connectedWorld = anchorWorld;
    // The connected anchor is derived from the own one, so both coincide in the world and the
    // joint starts without a pull. For unrotated, unscaled objects at x = 2 and x = 5, an anchor
    // of (1, 0) lies at world x = 3 and gives a connected anchor of (-2, 0). The field is
    // overwritten, so the getter shows the derived value.
    if (_autoConfigure) {
        if (connected) {
            const Vector3 local = connected->transform().InverseTransformPoint(a);
            _connectedAnchor = {local.x, local.y};
        } else {
            _connectedAnchor = {a.x, a.y};
        }
    } else if (connected) {
        // A hand-set anchor may lie away from the own one; the solver then draws the two together
        // once the joint exists.
        const Vector3 w = connected->transform().TransformPoint(Vector3(_connectedAnchor, 0));
        connectedWorld.Set(w.x, w.y);
    } else {
        connectedWorld.Set(_connectedAnchor.x, _connectedAnchor.y);
    }
    if (!connectedWorld.IsValid()) return;
    b2RevoluteJointDef def;
    // Box2D measures the angle of body B relative to body A, so the own body must be B for a
    // positive angle to mean that it turned counter-clockwise.
    def.bodyA = other;
    def.bodyB = mine;
    def.localAnchorA = other->GetLocalPoint(connectedWorld);
    def.localAnchorB = mine->GetLocalPoint(anchorWorld);
    // Makes the present pose angle 0. With the own body at 30 degrees and the other at 10 the
    // reference is 20; when the own body reaches 75, the joint angle is 75 - 10 - 20 = 45. A
    // remade joint starts again from 0, and its limits count from there.
    def.referenceAngle = mine->GetAngle() - other->GetAngle();
    def.enableLimit = _useLimits;
    def.lowerAngle = _limits.min * DEG2RAD;
    def.upperAngle = _limits.max * DEG2RAD;
    def.enableMotor = _useMotor;
    def.motorSpeed = _motor.motorSpeed * DEG2RAD;
    def.maxMotorTorque = _motor.maxMotorTorque;
    def.collideConnected = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _joint = static_cast<b2RevoluteJoint*>(physics.world.CreateJoint(&def));
}

void HingeJoint2D::SetConnectedBody(Ref<Rigidbody2D> body) {
    _connectedBody = std::move(body);
    // A Box2D joint cannot change its bodies, so the old one goes first. If the new body is not
    // ready, there is no joint until a later TryCreate succeeds.
    DestroyJoint();
    TryCreate();
}

void HingeJoint2D::SetAnchor(Vector2 a) {
    _anchor = a;
    // Anchors are fixed when the joint is made, hence the remake. Without a joint the stored value
    // simply waits for TryCreate.
    if (_joint) {
        DestroyJoint();
        TryCreate();
    }
}

void HingeJoint2D::SetConnectedAnchor(Vector2 a) {
    _connectedAnchor = a;
    // In automatic mode the next creation overwrites this value, so a remake would gain nothing.
    if (_joint && !_autoConfigure) {
        DestroyJoint();
        TryCreate();
    }
}

// Leaves an existing joint alone; the choice counts from the next creation.
void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool value) { _autoConfigure = value; }

void HingeJoint2D::SetUseMotor(bool value) {
    _useMotor = value;
    ApplyMotor();
}

void HingeJoint2D::SetMotor(const JointMotor2D& m) {
    // The negated comparison also rejects a NaN torque. The previous motor stays in force.
    if (!std::isfinite(m.motorSpeed) || !(m.maxMotorTorque >= 0)) {
        Log::Error(gameObject().name + ": HingeJoint2D.motor: speed must be a number and torque not below 0",
                   this);
        return;
    }
    _motor = m;
    ApplyMotor();
}

void HingeJoint2D::ApplyMotor() {
    if (!_joint) return;
    _joint->EnableMotor(_useMotor);
    _joint->SetMotorSpeed(_motor.motorSpeed * DEG2RAD);
    _joint->SetMaxMotorTorque(_motor.maxMotorTorque);
    // Sleeping bodies are not solved, so a changed motor would have no effect on a resting pair
    // until something else woke it.
    _joint->GetBodyA()->SetAwake(true);
    _joint->GetBodyB()->SetAwake(true);
}

void HingeJoint2D::SetUseLimits(bool value) {
    _useLimits = value;
    ApplyLimits();
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& l) {
    JointAngleLimits2D v = l;
    if (!std::isfinite(v.min) || !std::isfinite(v.max)) return;
    // Box2D requires lower <= upper, so the order is put right before the values are stored and
    // can reach a joint. Limits of 90 and -90 become -90 to 90.
    if (v.min > v.max) {
        Log::Error(gameObject().name + ": HingeJoint2D.limits: min is above max; they are swapped", this);
        std::swap(v.min, v.max);
    }
    _limits = v;
    ApplyLimits();
}

void HingeJoint2D::ApplyLimits() {
    // Nothing is lost without a joint, as TryCreate reads the same fields.
    if (!_joint) return;
    _joint->EnableLimit(_useLimits);
    _joint->SetLimits(_limits.min * DEG2RAD, _limits.max * DEG2RAD);
}

float HingeJoint2D::jointAngle() const { return _joint ? _joint->GetJointAngle() * RAD2DEG : 0.0f; }

float HingeJoint2D::jointSpeed() const { return _joint ? _joint->GetJointSpeed() * RAD2DEG : 0.0f; }

}  // namespace engine
