/*
 * Turns Box2D's contact reports into enter, stay and exit callbacks on the behaviours of both
 * colliders. BeginContact and EndContact keep one counted slot in _pairs for a pair of colliders
 * and queue an event when the count leaves or reaches zero. Drain hands the queue to Deliver,
 * which serves a first and then b, while DeliverStays walks the slots themselves. A step runs
 * BeginStep, EndStep, then DeliverAfterStep, and _step tells which pairs are too new for a stay.
 * Callbacks can end contacts or destroy colliders, so slots and references are checked again after
 * the first side has been served.
 */
#include "engine/physics/detail/ContactBook.h"

#include <exception>
#include <string>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ConveyorSurface2D.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/PhysicsAccess.h"

namespace engine::detail {

namespace {

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

Vector2 ToVec(const b2Vec2& v) { return {v.x, v.y}; }

// A receiver whose object is inactive, or that is being destroyed, hears nothing more.
bool Receives(const GameObject& obj, bool exit) {
    if (!obj.activeInHierarchy()) return false;
    if (!exit) return true;
    // Only an exit walks up the parents: a destroy pending on an ancestor silences this object
    // too.
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (t->gameObject().pendingDestroy()) return false;
    return true;
}

using Calls = ContactReceivers::Calls;

template <class F>
void ForEachReceiver(Collider2D& c, bool exit, F&& fn, Calls calls = Calls::All) {
    GameObject& own = c.gameObject();
    if (Receives(own, exit)) PhysicsAccess::Receivers(c).ForEach(own, fn, calls);
    Rigidbody2D* rb = c.attachedRigidbody();
    // A collider on the body's own object was served above; without the comparison its receivers
    // would be called twice.
    if (rb && &rb->gameObject() != &own && Receives(rb->gameObject(), exit))
        PhysicsAccess::Receivers(*rb).ForEach(rb->gameObject(), fn, calls);
}

// Whether c's object or its body's object has a receiver of trigger or of collision stays.
inline bool TakesStays(Collider2D& c, bool trigger) {
    GameObject& own = c.gameObject();
    if (PhysicsAccess::Receivers(c).AnyStays(own, trigger)) return true;
    Rigidbody2D* rb = c.attachedRigidbody();
    return rb && &rb->gameObject() != &own &&
           PhysicsAccess::Receivers(*rb).AnyStays(rb->gameObject(), trigger);
}

// The stay path's own ForEachReceiver for collision stays: it runs for every touching pair every
// step, so the body's object is only looked at when it is another one.
template <class F>
inline void ForEachCollisionStayReceiver(Collider2D& c, F& fn) {
    GameObject& own = c.gameObject();
    if (own.activeInHierarchy()) PhysicsAccess::Receivers(c).ForEachCollisionStay(own, fn);
    Rigidbody2D* rb = c.attachedRigidbody();
    if (!rb) return;
    GameObject& bodyObject = rb->gameObject();
    if (&bodyObject != &own && bodyObject.activeInHierarchy())
        PhysicsAccess::Receivers(*rb).ForEachCollisionStay(bodyObject, fn);
}

template <class F>
void Guarded(const char* hook, Behaviour& b, F&& fn) {
    // A receiver's std::exception is logged against it and goes no further, so the receivers after
    // it still get their call.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(hook) + ": " + e.what(), &b);
    }
}

// The tangent speed that carries the other party along a conveyor. Box2D drives the relative
// tangential velocity (B minus A, along the normal turned clockwise) towards it.
float TangentSpeed(const ConveyorSurface2D& s, bool surfaceIsA, const b2Vec2& normal) {
    const Vector2 d = s.direction() * s.speed;
    // With normal (0, 1) the tangent is (1, 0), so a surface moving at (2, 0) yields 2 as A and -2
    // as B, because the relative velocity is B minus A.
    const b2Vec2 tangent(normal.y, -normal.x);
    const float along = d.x * tangent.x + d.y * tangent.y;
    return surfaceIsA ? along : -along;
}

}  // namespace

bool ContactBook::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    // A fixture without a collider passes this filter against everything; BeginContact and
    // EndContact then leave its contacts unrecorded.
    if (!a || !b) return true;
    return _layers.Collides(PhysicsAccess::Layer(*a), PhysicsAccess::Layer(*b));
}

uint32_t ContactBook::Find(const Collider2D* a, const Collider2D* b) const {
    // Both colliders list the pair's id, so searching a's list is enough. The fixtures may be
    // reported in either order, hence the two comparisons.
    for (uint32_t id : PhysicsAccess::Pairs(*a)) {
        const Pair& p = _pairs[id];
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return id;
    }
    return NONE;
}

b2Contact* ContactBook::AnotherContact(const Pair& p, const b2Contact* ending) const {
    // Without a fixture there is no body to search from. The pair is then left with no contact,
    // and DeliverStays passes over it.
    if (PhysicsAccess::Fixtures(*p.a).empty()) return nullptr;
    for (b2ContactEdge* e = PhysicsAccess::Fixtures(*p.a)[0]->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        // Box2D calls EndContact before it unlinks a contact it destroys, so the ending one can
        // still be in this list and still report touching.
        if (c == ending || !c->IsTouching()) continue;
        const Collider2D* x = ColliderOf(c->GetFixtureA());
        const Collider2D* y = ColliderOf(c->GetFixtureB());
        if ((x == p.a && y == p.b) || (x == p.b && y == p.a)) return c;
    }
    return nullptr;
}

void ContactBook::BeginContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    uint32_t id = Find(a, b);
    if (id != NONE) {
        // A box lying across two segments of an edge collider makes two contacts: the first takes
        // the slot with count 1 and queues the enter, the second only raises the count to 2.
        ++_pairs[id].count;
        return;
    }
    if (_free.empty()) {
        // Ids are indices, so they survive the growth of _pairs; a Pair reference does not.
        id = static_cast<uint32_t>(_pairs.size());
        _pairs.emplace_back();
        // Every id may come back at once: the free list grows with the pairs, not on an exit.
        if (_free.capacity() < _pairs.capacity()) _free.reserve(_pairs.capacity());
    } else {
        id = _free.back();
        _free.pop_back();
    }
    Pair& p = _pairs[id];
    p = Pair{};
    p.a = a;
    p.b = b;
    p.bodyA = contact->GetFixtureA()->GetBody();
    p.bodyB = contact->GetFixtureB()->GetBody();
    p.contact = contact;
    // DeliverStays compares this with the current step: a pair entered in step 7 gets its first
    // stay after step 8 at the earliest.
    p.enteredStep = _step;
    p.count = 1;
    p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    p.active = true;
    PhysicsAccess::Pairs(*a).push_back(id);
    PhysicsAccess::Pairs(*b).push_back(id);
    // The event holds Refs because a collider may be destroyed before the queue is drained.
    Event& e =
        _events.emplace_back(Event{Kind::Enter, p.trigger, Ref<Collider2D>(a), Ref<Collider2D>(b), {}});
    if (!p.trigger) {
        // Enters keep the contact as it began (the impact, before the solver acts).
        e.data._collider = b;
        e.data._otherCollider = a;
        e.data._source = contact;
        e.data.Materialize();
    }
}

void ContactBook::EndContact(b2Contact* contact) {
    // A callback still reading this contact gets it as it was.
    if (_inFlight && _inFlight->_source == contact) _inFlight->Materialize();
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    const uint32_t id = Find(a, b);
    if (id == NONE) return;
    Pair& p = _pairs[id];
    if (--p.count > 0) {
        // Stays read the pair's contact, so it has to move on to one that is still touching when
        // this one ends.
        if (p.contact == contact) p.contact = AnotherContact(p, contact);
        return;
    }
    // The id leaves both lists before the slot is freed; a leftover id would lead Find to a slot
    // that another pair may have taken.
    PhysicsAccess::Pairs(*p.a).Erase(id);
    PhysicsAccess::Pairs(*p.b).Erase(id);
    Event& e =
        _events.emplace_back(Event{Kind::Exit, p.trigger, Ref<Collider2D>(p.a), Ref<Collider2D>(p.b), {}});
    // The bodies' velocities as the contact ends, a's minus b's: (3, 0) and (1, 0) give (2, 0).
    if (!p.trigger && PhysicsAccess::Body(*p.a) && PhysicsAccess::Body(*p.b))
        e.data._relativeVelocity = ToVec(PhysicsAccess::Body(*p.a)->GetLinearVelocity() -
                                         PhysicsAccess::Body(*p.b)->GetLinearVelocity());
    // Clears active, which a stay delivery in progress reads to learn that the pair has ended. The
    // event has already taken what it needs from the slot.
    p = Pair{};
    _free.push_back(id);
}

void ContactBook::PreSolve(b2Contact* contact, const b2Manifold*) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || (!PhysicsAccess::Surface(*a) && !PhysicsAccess::Surface(*b))) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    float speed = 0;
    if (PhysicsAccess::Surface(*a)) speed += TangentSpeed(*PhysicsAccess::Surface(*a), true, wm.normal);
    // Surfaces on both sides add up with opposite signs: with normal (0, 1) and both moving at (2,
    // 0), the sum is 2 - 2 = 0, as neither slides past the other.
    if (PhysicsAccess::Surface(*b)) speed += TangentSpeed(*PhysicsAccess::Surface(*b), false, wm.normal);
    contact->SetTangentSpeed(speed);
}

void ContactBook::BeginStep(uint64_t step) {
    _step = step;
    // While this is set Flush returns at once, so an exit from inside the step waits for
    // DeliverAfterStep.
    _stepping = true;
}

void ContactBook::EndStep() { _stepping = false; }

void ContactBook::Flush() {
    // During a delivery the running Drain, or the one after the stays, takes new events. A nested
    // Drain would start again from the first event and clear the queue under the outer loop.
    if (_stepping || _delivering) return;
    _delivering = true;
    Drain();
    _delivering = false;
}

void ContactBook::DeliverAfterStep() {
    if (_delivering) return;
    _delivering = true;
    Drain();
    DeliverStays();
    // Takes the exits that stay callbacks caused, which Flush left in the queue.
    Drain();
    _delivering = false;
}

void ContactBook::Drain() {
    // Callbacks may queue more events (a deactivation ends contacts): the loop takes them too.
    for (size_t i = 0; i < _events.size(); ++i) {
        // Once silenced, the remaining events are dropped by the clear below.
        if (_silent) break;
        // A copy, because a callback can queue an event and the vector may move its elements as it
        // grows.
        const Event e = _events[i];
        Deliver(e);
    }
    _events.clear();
}

void ContactBook::Deliver(const Event& e) {
    Collider2D* a = e.a.TryGet();
    Collider2D* b = e.b.TryGet();
    // Either collider being gone drops the event for both sides.
    if (!a || !b) return;
    if (e.trigger) {
        const int kind = e.kind == Kind::Enter ? 0 : 2;
        SendTrigger(kind, *a, *b);
        // The first call may have destroyed either collider, so both Refs are tested again.
        if (e.a && e.b) SendTrigger(kind, *b, *a);
        return;
    }
    SendCollision(e.kind, e.data, *a, *b);
}

void ContactBook::DeliverStays() {
    const size_t n = _pairs.size();
    for (size_t i = 0; i < n && !_silent; ++i) {
        Pair& p = _pairs[i];
        if (!p.active || p.enteredStep == _step || !p.contact) continue;
        if (!p.bodyA->IsAwake() && !p.bodyB->IsAwake()) continue;
        if (!p.trigger) {
            SendCollisionStay(static_cast<uint32_t>(i));
            continue;
        }
        Collider2D* a = p.a;
        Collider2D* b = p.b;
        // Asked before the Refs are made, which spares them for pairs nobody listens to.
        if (!TakesStays(*a, true) && !TakesStays(*b, true)) continue;
        const Ref<Collider2D> keepA(a), keepB(b);
        SendTrigger(1, *a, *b);
        // The slot is read again by index: a's callback may have ended the contact, and b then
        // hears the exit instead.
        if (keepA && keepB && _pairs[i].active) SendTrigger(1, *b, *a);
    }
}

inline void ContactBook::SeenBy(Collision2D& c, Collider2D& touched, Collider2D& hearer, bool turn) {
    c._collider = &touched;
    c._otherCollider = &hearer;
    c._rigidbody = touched.attachedRigidbody();
    c._otherRigidbody = hearer.attachedRigidbody();
    // Data not yet read must not be turned, as it is read for the right side when asked. Data
    // already read is flipped, a normal (0, 1) becoming (0, -1).
    if (!turn) return;
    for (int i = 0; i < c._contactCount; ++i) c._contacts[i].normal = -c._contacts[i].normal;
    c._relativeVelocity = -c._relativeVelocity;
}

void ContactBook::SendCollisionStay(uint32_t pair) {
    Collider2D& a = *_pairs[pair].a;
    Collider2D& b = *_pairs[pair].b;
    const bool toA = TakesStays(a, false);
    if (!toA && !TakesStays(b, false)) return;
    Collision2D c;
    c._source = _pairs[pair].contact;
    SeenBy(c, b, a, false);
    // Lets EndContact save the contact's data when a callback ends it. It points at a local, so
    // both ways out below clear it.
    _inFlight = &c;
    auto send = [&](Behaviour& r) {
        try {
            r.OnCollisionStay2D(c);
        } catch (const std::exception& e) {
            Log::Error(std::string("OnCollisionStay2D: ") + e.what(), &r);
        }
    };
    if (toA) {
        const Ref<Collider2D> keepA(a), keepB(b);
        ForEachCollisionStayReceiver(a, send);
        // The contact ended in a's callback: b hears the exit instead.
        if (!keepA || !keepB || !_pairs[pair].active) {
            _inFlight = nullptr;
            return;
        }
    }
    // Read for a: turned round.
    SeenBy(c, a, b, !c._source);
    ForEachCollisionStayReceiver(b, send);
    _inFlight = nullptr;
}

void ContactBook::SendCollision(Kind kind, const Collision2D& forA, Collider2D& a, Collider2D& b) {
    const bool exit = kind == Kind::Exit;
    // A copy, since SeenBy rewrites it for each side.
    Collision2D c = forA;
    SeenBy(c, b, a, false);
    if (exit) c._contactCount = 0;
    const Ref<Collider2D> keepA(a), keepB(b);
    _inFlight = &c;
    auto send = [&](Behaviour& r) {
        if (exit) {
            Guarded("OnCollisionExit2D", r, [&] { r.OnCollisionExit2D(c); });
        } else {
            Guarded("OnCollisionEnter2D", r, [&] { r.OnCollisionEnter2D(c); });
        }
    };
    ForEachReceiver(a, exit, send);
    if (!keepA || !keepB) {
        _inFlight = nullptr;
        return;
    }
    // The same collision seen from b: the other party is a, normals turn round.
    // Already read for a: turned round. Unread, it is read for b when asked.
    SeenBy(c, a, b, !c._source);
    ForEachReceiver(b, exit, send);
    _inFlight = nullptr;
}

void ContactBook::SendTrigger(int kind, Collider2D& self, Collider2D& other) {
    const Calls calls = kind == 1 ? Calls::TriggerStays : Calls::All;
    // Only kind 2 asks Receives to look for a pending destroy.
    ForEachReceiver(
        self, kind == 2,
        [&](Behaviour& r) {
            switch (kind) {
                case 0:
                    Guarded("OnTriggerEnter2D", r, [&] { r.OnTriggerEnter2D(other); });
                    break;
                case 1:
                    Guarded("OnTriggerStay2D", r, [&] { r.OnTriggerStay2D(other); });
                    break;
                default:
                    Guarded("OnTriggerExit2D", r, [&] { r.OnTriggerExit2D(other); });
                    break;
            }
        },
        calls);
}

}  // namespace engine::detail
