#pragma once
// Pins the body of its object to a connected body, or to the world, at an anchor, leaving it
// free to turn about it, with an optional motor and angle limits. Needs a Rigidbody2D on the
// same object (an error is logged when it has none). The Box2D joint is made in the first step
// in which both bodies are in the simulation, and remade when either comes back.
//
// Angles: jointAngle is the body's rotation relative to the connected body (or the world) since
// the joint was made, counter-clockwise positive, in degrees; limits apply to it.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/JointAngleLimits2D.h"
#include "engine/physics/JointMotor2D.h"
#include "engine/physics/detail/Box2DForward.h"

namespace engine {

class Rigidbody2D;

namespace detail {
struct PhysicsAccess;
}  // namespace detail

class HingeJoint2D : public Behaviour {
public:
    DF_REFLECTED(HingeJoint2D);

    // None: the joint holds the body to the world.
    Ref<Rigidbody2D> connectedBody() const { return _connectedBody; }
    void SetConnectedBody(Ref<Rigidbody2D> body);
    // In the object's local space.
    Vector2 anchor() const { return _anchor; }
    void SetAnchor(Vector2 a);
    // In the connected object's local space, or world space without a connected body. With
    // autoConfigureConnectedAnchor (the default) it is taken from `anchor` when the joint is made.
    Vector2 connectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(Vector2 a);
    bool autoConfigureConnectedAnchor() const { return _autoConfigure; }
    void SetAutoConfigureConnectedAnchor(bool value);

    bool useMotor() const { return _useMotor; }
    void SetUseMotor(bool value);
    // Read and written whole: change a copy and assign it back.
    JointMotor2D motor() const { return _motor; }
    void SetMotor(const JointMotor2D& m);

    bool useLimits() const { return _useLimits; }
    void SetUseLimits(bool value);
    // min above max is an error; the two are swapped.
    JointAngleLimits2D limits() const { return _limits; }
    void SetLimits(const JointAngleLimits2D& l);

    float jointAngle() const;  // degrees; 0 before the joint exists
    float jointSpeed() const;  // degrees per second

    // Whether the Box2D joint exists now (both bodies in the simulation since the last step).
    bool hasJoint() const { return _joint != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct detail::PhysicsAccess;
    void TryCreate();
    void DestroyJoint();
    void ApplyMotor();
    void ApplyLimits();

    Ref<Rigidbody2D> _connectedBody;
    bool _hadConnectedBody = false;
    Vector2 _anchor{0};
    Vector2 _connectedAnchor{0};
    bool _autoConfigure = true;
    bool _useMotor = false;
    JointMotor2D _motor;
    bool _useLimits = false;
    JointAngleLimits2D _limits;
    b2RevoluteJoint* _joint = nullptr;
    bool _reportedMissingBody = false;
    bool _reportedSelf = false;
};

}  // namespace engine
