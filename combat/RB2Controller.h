#pragma once
// The velocity controller that walks a ball-man in combat: each physics step it moves the body's
// horizontal velocity towards the wanted one by at most `maxSpeed` x step seconds (an
// acceleration limit, not a speed cap), leaving the vertical velocity to the physics.
//
// Disabled outside combat mode; while disabled it neither wakes nor steers the body, but Move
// and Stop still store their values.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

class RB2Controller : public engine::Behaviour {
public:
    DF_REFLECTED(RB2Controller);

    const engine::Ref<engine::Collider2D>& BodyCollider() const { return _collider; }
    const engine::Ref<engine::Rigidbody2D>& Body() const { return _rb; }

    // `speed`: wanted horizontal velocity in m/s, signed (+x right). `maxSpeed`: largest change
    // of horizontal velocity per second.
    void Move(float speed, float maxSpeed);
    // Wanted velocity 0 and the body's horizontal velocity zeroed at once; falling goes on.
    void Stop();

    // While enabled: wakes a sleeping body each frame; steers it each physics step.
    void Update() override;
    void FixedUpdate() override;

    // For code-built bodies; templates set these as fields.
    void SetBody(engine::Ref<engine::Rigidbody2D> rb, engine::Ref<engine::Collider2D> collider) {
        _rb = std::move(rb);
        _collider = std::move(collider);
    }

private:
    engine::Ref<engine::Collider2D> _collider;
    engine::Ref<engine::Rigidbody2D> _rb;
    engine::Vector2 _velocity{0, 0};
    float _desiredVelocity = 0;
    float _maxSpeed = 0;
};
