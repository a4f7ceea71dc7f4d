/*
 * Opening and closing each set the hinge's motor speed and then switch the conveyor to match; both
 * refs must be set before either is called.
 */
#include "tower/PinDoor.h"

#include "engine/assets/Reflect.h"

DF_REFLECT(PinDoor, "PinDoor") {
    type.Base<QSBehaviour>();
    type.Field("_forceOpen", &PinDoor::_forceOpen);
    type.Field("_forceClose", &PinDoor::_forceClose);
    type.Field("_pinJoint", &PinDoor::_pinJoint);
    type.Field("_conveyor", &PinDoor::_conveyor);
}

void PinDoor::SetMotorSpeed(float speed) {
    // The motor is read, changed in one field and written back whole, so its other settings
    // survive.
    engine::JointMotor2D motor = _pinJoint->motor();
    motor.motorSpeed = speed;
    _pinJoint->SetMotor(motor);
}

void PinDoor::Open() {
    SetMotorSpeed(_forceOpen);
    _conveyor->SetActive(true);
}

void PinDoor::Close() {
    SetMotorSpeed(_forceClose);
    _conveyor->SetActive(false);
}
