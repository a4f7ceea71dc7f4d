#pragma once
// Inside the engine's physics: what its module and components call on each other, kept off their
// public faces. Physics2D, Collider2D, Rigidbody2D and HingeJoint2D name this as their one friend.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/Box2DForward.h"

namespace engine::detail {

struct PhysicsAccess {
    static PhysicsWorld& Inside(Physics2D& p) { return *p._inside; }

    // Set by code moving the transform (its setters); bodies teleport to it before the next step.
    static bool MovedByCode(const Transform& t) { return t._movedByCode; }
    static void ClearMovedByCode(Transform& t) { t._movedByCode = false; }
    // A body's pose written back after a step, without the moved mark.
    static void SetWorldPose(Transform& t, const Vector3& p, const Quaternion& q) {
        t.SetWorldPoseFromPhysics(p, q);
    }

    // The body holding the collider's shapes, and the shapes.
    static b2Body* Body(const Collider2D& c) { return c._body; }
    static const InlineList<b2Fixture*, 2>& Fixtures(const Collider2D& c) { return c._fixtures; }
    // Remakes the shapes on the nearest body (or a static one of its own).
    static void Attach(Collider2D& c) { c.Attach(); }
    // Removes the shapes; their contacts end.
    static void Detach(Collider2D& c) { c.Detach(); }
    // Before a step: follows a transform moved by code.
    static void SyncBeforeStep(Collider2D& c) { c.SyncBeforeStep(); }
    // The nearest Rigidbody2D in the simulation on the collider's object or a parent.
    static Rigidbody2D* FindBody(const Collider2D& c) { return c.FindBody(); }
    static ContactReceivers& Receivers(Collider2D& c) { return c._receivers; }
    // The layer its shapes were filtered with (follows GameObject::layer at each step).
    static int Layer(const Collider2D& c) { return c._layer; }
    static ConveyorSurface2D* Surface(const Collider2D& c) { return c._surface; }
    static void SetSurface(Collider2D& c, ConveyorSurface2D* s) { c._surface = s; }
    // ContactBook pairs touching the collider.
    static InlineList<uint32_t, 8>& Pairs(Collider2D& c) { return c._pairs; }
    static const InlineList<uint32_t, 8>& Pairs(const Collider2D& c) { return c._pairs; }
    // Its place in the physics' list (removal swaps with the last entry).
    static size_t& Slot(Collider2D& c) { return c._slot; }
    // The mass data of its fixtures' shapes at density 1, in the fixtures' order, once known.
    static auto& KeptMasses(const Collider2D& c) { return c._fixtureMass; }

    static b2Body* Body(const Rigidbody2D& r) { return r._body; }
    static void Attach(Rigidbody2D& r, Collider2D& c) { r.Attach(c); }
    static void Detach(Rigidbody2D& r, Collider2D& c) { r.Detach(c); }
    // The mass again from the shapes of its colliders, after one of them changed its shapes.
    static void ApplyMass(Rigidbody2D& r) { r.ApplyMass(); }
    // Moves the body to its transform when code moved that, and zeroes frozen velocities.
    static void SyncBeforeStep(Rigidbody2D& r) { r.SyncBeforeStep(); }
    // Holds frozen axes and writes the pose back to the transform if the body is awake.
    static void SyncAfterStep(Rigidbody2D& r) { r.SyncAfterStep(); }
    static ContactReceivers& Receivers(Rigidbody2D& r) { return r._receivers; }
    static size_t& Slot(Rigidbody2D& r) { return r._slot; }

    // Makes the Box2D joint if both bodies are in the simulation.
    static void TryCreate(HingeJoint2D& j) { j.TryCreate(); }
    // Box2D destroyed the joint with one of its bodies.
    static void OnJointGone(HingeJoint2D& j) { j._joint = nullptr; }
};

}  // namespace engine::detail
