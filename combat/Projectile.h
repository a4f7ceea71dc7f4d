#pragma once
// A shot in flight. Launch fixes its start and end points (the target's position at that
// moment); each frame it then moves `speed` m/s along x on the parabola through both points that
// rises `height` above their line at mid-span, points along its motion, and tests a circle of
// `radius` for a hit. Every hit runs the chain; only an add-on (or a Lifetime) ends it.
//
// Launched without a target (every enemy gone during the shot delay) it cannot be aimed and
// destroys itself. A launch straight up or down (end x equal to start x) moves straight to the
// end point at `speed`.
#include <vector>

#include "combat/Addon.h"
#include "combat/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/PooledAllocator.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "foundation/QSBehaviour.h"

class Projectile : public QSBehaviour {
public:
    DF_REFLECTED(Projectile);

    float radius = 0.1f;
    float speed = 1;
    float height = 0;
    engine::Ref<engine::Collider2D> dimension;
    engine::PooledVector<engine::Ref<Addon>> addons;
    engine::Ref<Entity> source;
    bool isInit = false;
    engine::Vector3 startPoint{0, 0, 0};
    engine::Vector3 endPoint{0, 0, 0};

    // Fires at the current target of `source`'s BallmanAI: the projectile leaves the weapon for
    // the source's parent, keeping its world pose.
    void Launch(Entity& source);
    // Rotation about z by atan2(r.y, r.x).
    static engine::Quaternion LookAtTarget(engine::Vector2 r);

    // Moves when launched, then tests for a hit (also before launch).
    void Update() override;

protected:
    virtual void UpdateMovement();
    virtual bool CheckHit(engine::Collider2D*& hit);
    virtual void OnHit(engine::Collider2D& hit);
};
