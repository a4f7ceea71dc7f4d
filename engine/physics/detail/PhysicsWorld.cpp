/*
 * Sets up Box2D's world with its listeners and keeps the lists of registered components that are
 * synchronised around each step. Bodies and colliders store their own list index, which makes
 * removal constant in time but changes the order of the list. SyncBeforeStep has to run before the
 * world steps and SyncAfterStep after it.
 */
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

#include "engine/physics/detail/PhysicsAccess.h"

namespace engine::detail {

namespace {

// Removal swaps with the last entry; its slot follows.
template <class T>
void AddTo(std::vector<T*>& list, T& item) {
    PhysicsAccess::Slot(item) = list.size();
    list.push_back(&item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
    const size_t i = PhysicsAccess::Slot(item);
    // An item that is not in the list, such as one removed twice, fails this test and nothing
    // changes.
    if (i >= list.size() || list[i] != &item) return;
    list[i] = list.back();
    // Removing slot 1 of four moves the item from slot 3 into it, so that item's index becomes 1.
    PhysicsAccess::Slot(*list[i]) = i;
    list.pop_back();
}

}  // namespace

PhysicsWorld::PhysicsWorld(const LayerCollisionMatrix& layers)
    : world(b2Vec2(0.0f, -9.81f)), contacts(layers) {
    world.SetContactListener(&contacts);
    world.SetContactFilter(&contacts);
    world.SetDestructionListener(&_jointWatcher);
    b2BodyDef def;
    def.type = b2_staticBody;
    ground = world.CreateBody(&def);
}

PhysicsWorld::~PhysicsWorld() {
    contacts.Silence();
    // contacts and _jointWatcher are declared after world and therefore destroyed before it, so
    // the world must let go of them first.
    world.SetContactListener(nullptr);
    world.SetContactFilter(nullptr);
    world.SetDestructionListener(nullptr);
}

PhysicsWorld& PhysicsWorld::Current() { return PhysicsAccess::Inside(Physics2D::Current()); }

void PhysicsWorld::RefilterAll() {
    for (Collider2D* c : _colliders)
        for (b2Fixture* f : PhysicsAccess::Fixtures(*c)) f->Refilter();
}

void PhysicsWorld::WakeAround(b2Body& body) {
    for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) e->other->SetAwake(true);
    // The contact list misses bodies that have no touching history with new shapes, so a box query
    // finds them. It compares bounding boxes, so a near neighbour may be woken too.
    struct Waker final : b2QueryCallback {
        const b2Body* self;
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody() != self && f->GetBody()->GetType() == b2_dynamicBody)
                f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    waker.self = &body;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body.GetTransform(), child);
            world.QueryAABB(&waker, box);
        }
}

void PhysicsWorld::Add(Rigidbody2D& body) { AddTo(_bodies, body); }
void PhysicsWorld::Remove(Rigidbody2D& body) { RemoveFrom(_bodies, body); }
void PhysicsWorld::Add(Collider2D& collider) { AddTo(_colliders, collider); }
void PhysicsWorld::Remove(Collider2D& collider) { RemoveFrom(_colliders, collider); }
void PhysicsWorld::Add(HingeJoint2D& joint) { _joints.push_back(&joint); }
// Joints store no index, so removal searches the list.
void PhysicsWorld::Remove(HingeJoint2D& joint) { std::erase(_joints, &joint); }

void PhysicsWorld::JointWatcher::SayGoodbye(b2Joint* joint) {
    if (auto* h = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer))
        PhysicsAccess::OnJointGone(*h);
}

void PhysicsWorld::SyncBeforeStep() {
    // Colliders first: they read their transform's flag, which bodies then clear.
    for (size_t i = 0; i < _colliders.size(); ++i) PhysicsAccess::SyncBeforeStep(*_colliders[i]);
    for (size_t i = 0; i < _bodies.size(); ++i) PhysicsAccess::SyncBeforeStep(*_bodies[i]);
    // Joints come last, so they are made between bodies that have already been moved.
    for (size_t i = 0; i < _joints.size(); ++i)
        if (!_joints[i]->hasJoint()) PhysicsAccess::TryCreate(*_joints[i]);
}

void PhysicsWorld::SyncAfterStep() {
    for (size_t i = 0; i < _bodies.size(); ++i) PhysicsAccess::SyncAfterStep(*_bodies[i]);
}

}  // namespace engine::detail
