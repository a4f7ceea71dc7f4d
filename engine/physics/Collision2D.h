#pragma once
// What a collision callback receives. Built by the physics for one callback and valid only
// during it: keep a Ref to a collider or body to hold on to it.
#include <span>

#include "engine/core/Assert.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/Box2DForward.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

namespace detail {
class ContactBook;
}  // namespace detail

class Collision2D {
public:
    // Points of one contact at most (Box2D's manifold).
    static constexpr int MAX_CONTACT_POINTS = 2;

    // The other party (the collider this object touched) and its body (nullptr when static).
    Collider2D& collider() const { return *_collider; }
    Rigidbody2D* rigidbody() const { return _rigidbody; }
    GameObject& gameObject() const;
    // The receiving side: this object's collider and its body.
    Collider2D& otherCollider() const { return *_otherCollider; }
    Rigidbody2D* otherRigidbody() const { return _otherRigidbody; }

    // Contact points with normals pointing towards the receiving side. Empty for exits.
    std::span<const ContactPoint2D> contacts() const {
        Read();
        return {_contacts, static_cast<size_t>(_contactCount)};
    }
    int contactCount() const {
        Read();
        return _contactCount;
    }
    // 0 <= index < contactCount(); out of range it is a programmer error (see DF_ASSERT),
    // answered with a zero point in a release build.
    const ContactPoint2D& GetContact(int index) const {
        Read();
        static constexpr ContactPoint2D NONE{};
        DF_ASSERT(index >= 0 && index < _contactCount, "Collision2D::GetContact: index out of range",
                  return NONE);
        return _contacts[index];
    }
    // Velocity of the receiving side's body relative to the other's, at the first contact point
    // (m/s), as it was when the contact was reported.
    Vector2 relativeVelocity() const {
        Read();
        return _relativeVelocity;
    }

private:
    friend class detail::ContactBook;
    // Stays read their contact only when a callback asks: most never do.
    void Read() const {
        if (_source) Materialize();
    }
    // Fills points, normals and velocity from _source, oriented for the receiving side.
    void Materialize() const;
    mutable b2Contact* _source = nullptr;
    Collider2D* _collider = nullptr;
    Collider2D* _otherCollider = nullptr;
    Rigidbody2D* _rigidbody = nullptr;
    Rigidbody2D* _otherRigidbody = nullptr;
    mutable ContactPoint2D _contacts[MAX_CONTACT_POINTS];
    mutable int _contactCount = 0;
    mutable Vector2 _relativeVelocity{0};
};

}  // namespace engine
