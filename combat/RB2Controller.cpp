/*
 * Steers a body by storing a wanted velocity in Move and approaching it in FixedUpdate, which
 * rereads the body each step so that outside pushes are kept.
 */
#include "combat/RB2Controller.h"

#include <cmath>

#include "engine/assets/Reflect.h"
#include "engine/core/Time.h"

DF_REFLECT(RB2Controller, "RB2Controller") {
    type.Base<engine::Behaviour>();
    type.Field("_collider", &RB2Controller::_collider);
    type.Field("_rb", &RB2Controller::_rb);
}

void RB2Controller::Move(float speed, float maxSpeed) {
    _desiredVelocity = speed;
    _maxSpeed = maxSpeed;
}

void RB2Controller::Stop() {
    _desiredVelocity = 0;
    const float vy = _rb->velocity().y;
    _velocity = engine::Vector2(0, vy);
    _rb->SetVelocity(_velocity);
}

void RB2Controller::Update() {
    if (_rb->IsSleeping()) _rb->WakeUp();
}

void RB2Controller::FixedUpdate() {
    _velocity = _rb->velocity();
    // With _maxSpeed 10 and a 0.02 s step, d is 0.2: a body at 1 wanting 3 goes to 1.2.
    const float d = _maxSpeed * engine::Time::fixedDeltaTime();
    const float gap = _desiredVelocity - _velocity.x;
    if (std::fabs(gap) <= d)
        _velocity.x = _desiredVelocity;
    else
        _velocity.x += d * (gap > 0 ? 1.0f : -1.0f);
    _rb->SetVelocity(_velocity);
}
