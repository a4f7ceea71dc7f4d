#pragma once
// A body simulated by the 2D physics. The colliders of its object and of its children (unless a
// nearer body sits between) are its shapes. Settings may be changed at any time; they take
// effect at once on the Box2D body, which exists while this component is enabled on an active
// object. Units: metres, seconds, kilograms, degrees for angles.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/InlineList.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/Box2DForward.h"
#include "engine/physics/detail/ContactReceivers.h"

namespace engine {

class Collider2D;

namespace detail {
struct PhysicsAccess;
}  // namespace detail

class Rigidbody2D : public Behaviour {
public:
    DF_REFLECTED(Rigidbody2D);

    RigidbodyType2D bodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return _bodyType == RigidbodyType2D::Kinematic; }
    // true: kinematic; false: dynamic.
    void SetIsKinematic(bool value) {
        SetBodyType(value ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }

    // Kilograms, above 0. The body's shapes share it in proportion to their areas.
    float mass() const { return _mass; }
    void SetMass(float kg);
    float gravityScale() const { return _gravityScale; }
    void SetGravityScale(float s);
    // Linear and angular damping (Box2D's), per second.
    float drag() const { return _drag; }
    void SetDrag(float d);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float d);

    // Freezing rotation uses Box2D's fixed rotation; frozen position axes are held by the
    // engine in every step (velocity zeroed before it, position restored after it). Moving the
    // transform by code moves the held position too.
    RigidbodyConstraints2D constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints2D c);

    // false: the body leaves the simulation (its contacts end with exits) but stays in place.
    bool simulated() const { return _simulated; }
    void SetSimulated(bool value);

    Vector2 velocity() const;  // m/s
    void SetVelocity(Vector2 v);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // Torque in newton-metres (Force) or angular impulse in N·m·s (Impulse).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    void Sleep();
    void WakeUp();
    // Also true while the body is not in the simulation.
    bool IsSleeping() const;

    // The body's pose in the simulation (the transform follows after each step). Setting it
    // teleports the body and moves the transform at once.
    Vector2 position() const;
    void SetPosition(Vector2 p);
    float rotation() const;  // degrees
    void SetRotation(float degrees);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct detail::PhysicsAccess;
    void Attach(Collider2D& c);
    void Detach(Collider2D& c);
    void SyncBeforeStep();
    void SyncAfterStep();
    void CreateBody();
    void DestroyBody();
    void ApplyMass();
    void ApplyConstraints();
    void Teleport();
    void HoldFrozenAxes();

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    RigidbodyConstraints2D _constraints = RigidbodyConstraints2D::None;
    float _mass = 1;
    float _gravityScale = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _simulated = true;
    Vector2 _velocity{0};        // kept while there is no body
    float _angularVelocity = 0;  // degrees per second, kept while there is no body
    Vector2 _held{0};            // position of frozen axes
    float _z = 0;                // the transform's depth, kept at write-back

    b2Body* _body = nullptr;
    InlineList<Collider2D*, 2> _colliders;
    detail::ContactReceivers _receivers;
    size_t _slot = 0;
};

}  // namespace engine
