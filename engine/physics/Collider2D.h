#pragma once
// Base of the 2D colliders. A collider's shapes live on the body of its attached rigidbody (the
// nearest enabled Rigidbody2D on its object or a parent) or, without one, on a static body of
// its own. Shapes follow the transform's lossy scale and are rebuilt when it changes (a negative
// scale mirrors them). A shape Box2D cannot take is rejected with one logged error naming the
// object and the collider, and the collider then has no shape (it touches nothing).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/InlineList.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/ShapeError.h"
#include "engine/physics/detail/Box2DForward.h"
#include "engine/physics/detail/ContactReceivers.h"

namespace engine {

class Rigidbody2D;
class ConveyorSurface2D;

namespace detail {
class PhysicsWorld;
struct PhysicsAccess;
struct StagedShape;
}  // namespace detail

class Collider2D : public Behaviour {
public:
    DF_REFLECTED(Collider2D);

    // Shift of the shape's centre in the object's local space (scaled with it).
    Vector2 offset() const { return _offset; }
    void SetOffset(Vector2 o);
    // A trigger reports overlaps (OnTrigger*) and does not push. Changing it remakes the shapes:
    // current contacts exit and enter again as the new kind in the next step.
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value);
    float friction() const { return _friction; }
    void SetFriction(float f);
    // Restitution, 0 (no bounce) to 1.
    float bounciness() const { return _bounciness; }
    void SetBounciness(float b);

    // World axis-aligned bounds of the shapes as simulated (z: the transform's depth, no
    // extent). Empty bounds at the transform's position when there is no shape.
    Bounds bounds() const;
    // bounds().extents in x and y, the same floats, without reading the transform.
    Vector2 extents() const;
    // The point of the shapes closest to `point`; `point` itself when it is inside.
    Vector2 ClosestPoint(Vector2 point) const;
    ColliderDistance2D Distance(const Collider2D& other) const;
    bool OverlapPoint(Vector2 point) const;

    // The body this collider belongs to, or nullptr when it is static on its own.
    Rigidbody2D* attachedRigidbody() const { return _attached; }
    // False while disabled, inactive, or when its data was rejected.
    bool hasShape() const { return !_fixtures.empty(); }

    ~Collider2D() override;

protected:
    Collider2D();

    // Maps a point of the collider's own space (before offset and scale) into its body's space.
    struct ShapeFrame {
        Vector2 offset{0};
        Vector2 scale{1};
        float cos = 1, sin = 0;
        Vector2 origin{0};
        Vector2 Map(Vector2 p) const;
        float RadiusScale() const;
    };
    // Adds the shapes with AddShape; returns why when the data cannot make a shape.
    virtual ShapeError BuildShapes(const ShapeFrame& frame) = 0;
    // The class's name, for error messages.
    virtual const char* ColliderTypeName() const = 0;
    void AddShape(const b2Shape& shape);
    // The same with the shape's mass data at density 1, when making it gave that already.
    void AddShape(const b2Shape& shape, const b2MassData& mass);
    // Subclasses call this after changing their shape data. Shapes that keep their kind and
    // count are changed in place, so touching contacts go on (no exit and enter again).
    void Rebuild();
    // Points to a convex polygon Box2D accepts (welded, hull, counter-clockwise) or an error.
    ShapeError AddPolygon(const Vector2* points, size_t count);
    // The same for the four corners of a rectangle in order around it, either way: the same
    // polygon, without the general hull when the sides are long enough to be certain of it.
    ShapeError AddRectangle(const Vector2* corners);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct detail::PhysicsAccess;
    void Attach();
    void Detach();
    void SyncBeforeStep();
    Rigidbody2D* FindBody() const;
    // FindBody's answer, kept until a parent changes or a body is made or removed.
    Rigidbody2D* NearestBody();
    ShapeFrame FrameFor(const Rigidbody2D* rb) const;
    // The collider's pose relative to the body's transform (its own world pose without one), and
    // its lossy scale.
    void RelativePose(const Transform* body, Vector2& origin, float& angle, Vector2& scale) const;
    // The frame for a pose relative to rb (the collider's own without one) and a lossy scale.
    ShapeFrame FrameFor(const Rigidbody2D* rb, Vector2 origin, float angle, Vector2 scale) const;
    void ApplyMaterial();
    bool Reshape();
    bool Reshape(Vector2 origin, float angle, Vector2 scale);
    // Whether its data makes shapes at a scale of 1 (so that only the scale took them away).
    bool BuildsUnscaled(ShapeFrame frame);
    void AddShapeWith(const b2Shape& shape, const b2MassData* mass);
    // The physics world's next staging place, kept from earlier reshapes.
    detail::StagedShape& NextStagedShape();

    Vector2 _offset{0};
    bool _isTrigger = false;
    float _friction = 0.4f;
    float _bounciness = 0;

    Rigidbody2D* _attached = nullptr;
    b2Body* _body = nullptr;     // the body holding the shapes
    b2Body* _ownBody = nullptr;  // a static body of its own, when there is no rigidbody
    InlineList<b2Fixture*, 2> _fixtures;
    // Box2D's mass data of each fixture's shape at density 1, once known: a body's mass is summed
    // again whenever one of its colliders reshapes.
    struct KeptMass {
        float mass = 0;
        Vector2 center{0};
        float inertia = 0;
        bool known = false;
    };
    mutable InlineList<KeptMass, 2> _fixtureMass;
    bool _staging = false;  // BuildShapes adds to the physics world's staged shapes
    ConveyorSurface2D* _surface = nullptr;
    Vector2 _builtScale{1};   // lossy scale the shapes were made with
    Vector2 _builtOrigin{0};  // pose in the body's space the shapes were made with
    float _builtAngle = 0;
    // The body's world angle and the cos and sin turning back from it, kept while the body's world
    // x axis and lossy x scale keep their bits (an upright fighter's stay).
    mutable uint32_t _turnKey[3] = {0, 0, 0};
    mutable bool _turnKnown = false;
    mutable float _turnAngle = 0;
    mutable float _turnCos = 1;
    mutable float _turnSin = 0;
    // extents() of the last call, kept while the body's pose keeps its bits and the shapes stay
    // as they were: many fighters ask for the same target's in one frame.
    mutable uint32_t _extentsKey[4] = {0, 0, 0, 0};
    mutable Vector2 _extents{0};
    mutable bool _extentsKnown = false;
    // It has made shapes before: its data is good, so a later scale to nothing (a shrink that
    // hides it) leaves it without shapes quietly until it grows again.
    bool _shapedOnce = false;
    detail::PhysicsWorld* _physics = nullptr;  // the world it was last attached in
    Rigidbody2D* _nearest = nullptr;
    uint64_t _nearestHierarchy = 0;  // Transform::HierarchyChanges() when _nearest was found
    uint64_t _nearestBodies = 0;     // PhysicsWorld::bodyChanges then
    bool _nearestKnown = false;
    int _layer = 0;
    bool _registered = false;
    size_t _slot = 0;
    InlineList<uint32_t, 8> _pairs;  // ContactBook pairs touching this collider (a pile's, in place)
    detail::ContactReceivers _receivers;
};

}  // namespace engine
