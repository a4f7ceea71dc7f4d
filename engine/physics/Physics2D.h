#pragma once
// The 2D physics module: owns the Box2D world and steps it in every fixed step of the frame:
// transforms moved by code teleport their bodies, the world steps (8 velocity and 3 position
// iterations), awake bodies write their pose back, then enter, stay and exit callbacks of
// collisions and triggers are delivered. Made on first use through Physics2D::Current().
//
// Box2D is never changed inside its own callbacks: its listener only records, and everything
// that reaches user code runs after the step, so callbacks may create, destroy, move and
// activate objects freely. Queries see bodies as of the last step (and colliders created since).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider2D;

namespace detail {
class PhysicsWorld;
struct PhysicsAccess;
}  // namespace detail

class Physics2D final : public EngineModule {
public:
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr int ALL_LAYERS = -1;
    // Every layer but "Ignore Raycast".
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << IGNORE_RAYCAST_LAYER);

    Physics2D();
    ~Physics2D() override;

    // The current engine's physics (made on first use).
    static Physics2D& Current();

    // One collider overlapping the circle (triggers included), or nullptr. Which one, when
    // several overlap, is unspecified.
    static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = DEFAULT_RAYCAST_LAYERS);
    // One collider containing the point (triggers included), or nullptr.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = DEFAULT_RAYCAST_LAYERS);
    // Closest points between two colliders; see ColliderDistance2D.
    static ColliderDistance2D Distance(const Collider2D& a, const Collider2D& b);

    Vector2 gravity() const;
    void SetGravity(Vector2 g);

    // Which layers collide: read from the resources folder's ProjectSettings.json when the
    // physics starts. Changes apply to existing contacts in the next step.
    const LayerCollisionMatrix& layerCollisions() const { return _layerCollisions; }
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const {
        return !_layerCollisions.Collides(layerA, layerB);
    }
    // Replaces the matrix with the one of the settings file at `path`.
    bool LoadLayerCollisions(const std::string& path);

    void OnFixedStep(float dt) override;
    void OnQuit() override;

    // Steps done so far.
    uint64_t stepCount() const { return _stepCount; }
    // Live bodies, colliders and joints of this physics, for leak checks.
    size_t bodyCount() const;
    size_t colliderCount() const;
    size_t jointCount() const;

private:
    friend struct detail::PhysicsAccess;

    LayerCollisionMatrix _layerCollisions;
    // Box2D's world and what the components registered there. It reads the matrix above, so it
    // is declared after it (and destroyed before it).
    std::unique_ptr<detail::PhysicsWorld> _inside;
    uint64_t _stepCount = 0;
};

}  // namespace engine
