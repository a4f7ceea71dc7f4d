#pragma once
// A tower's door on a hinge: its motor holds it closed, and opening swaps the motor's speed
// (the maximum torque stays) and starts the conveyor that carries the ball-men out.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/HingeJoint2D.h"
#include "foundation/QSBehaviour.h"

class PinDoor : public QSBehaviour {
public:
    DF_REFLECTED(PinDoor);

    void Open();
    void Close();

    float forceOpen() const { return _forceOpen; }
    float forceClose() const { return _forceClose; }
    const engine::Ref<engine::HingeJoint2D>& pinJoint() const { return _pinJoint; }
    const engine::Ref<engine::GameObject>& conveyor() const { return _conveyor; }

private:
    void SetMotorSpeed(float speed);

    // Degrees per second of the hinge's motor.
    float _forceOpen = -200;
    float _forceClose = 200;
    engine::Ref<engine::HingeJoint2D> _pinJoint;
    // Active only while the door is open.
    engine::Ref<engine::GameObject> _conveyor;
};
