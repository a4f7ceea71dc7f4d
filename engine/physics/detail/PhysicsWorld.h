#pragma once
// Inside Physics2D: Box2D's world with its listeners, and the components registered in it. Only
// the engine's physics sources include this (and, through them, Box2D's headers).
#include <vector>

#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "engine/physics/detail/ContactBook.h"
#include "engine/physics/detail/StagedShape.h"

namespace engine {

class Collider2D;
class HingeJoint2D;
class LayerCollisionMatrix;
class Rigidbody2D;

namespace detail {

class PhysicsWorld {
public:
    explicit PhysicsWorld(const LayerCollisionMatrix& layers);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's (made on first use with its Physics2D).
    static PhysicsWorld& Current();

    b2World world;
    b2Body* ground = nullptr;  // the static body that joints to the world hold on to
    ContactBook contacts;
    // Bodies made or removed so far: colliders keep their nearest body until it changes.
    uint64_t bodyChanges = 0;
    // Storage for a body's list of colliders while it is enabled or disabled, kept for the
    // next one (a body changed meanwhile finds it taken and makes its own).
    std::vector<Collider2D*> spareColliders;
    // Shapes a collider stages while it reshapes, before they replace its fixtures'.
    std::vector<StagedShape> stagedShapes;
    size_t stagedCount = 0;  // the entries in use; the rest are kept to be filled again

    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Add(HingeJoint2D& joint);
    void Remove(HingeJoint2D& joint);
    size_t bodyCount() const { return _bodies.size(); }
    size_t colliderCount() const { return _colliders.size(); }
    size_t jointCount() const { return _joints.size(); }

    // Wakes the bodies touching or overlapping `body`'s shapes: Box2D does not wake bodies
    // resting on a static or kinematic body that is moved or given new shapes.
    void WakeAround(b2Body& body);
    // Box2D asks the contact filter again for every collider's pairs.
    void RefilterAll();
    // Before a step: colliders and bodies follow transforms moved by code; waiting joints are made.
    void SyncBeforeStep();
    // After a step: bodies write their pose back.
    void SyncAfterStep();

private:
    class JointWatcher final : public b2DestructionListener {
    public:
        void SayGoodbye(b2Joint* joint) override;
        void SayGoodbye(b2Fixture*) override {}
    };

    JointWatcher _jointWatcher;
    std::vector<Rigidbody2D*> _bodies;
    std::vector<Collider2D*> _colliders;
    std::vector<HingeJoint2D*> _joints;
};

}  // namespace detail
}  // namespace engine
