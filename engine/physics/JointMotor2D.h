#pragma once
#include "engine/assets/ReflectDecl.h"

namespace engine {

// A hinge's motor, read and written whole (HingeJoint2D::motor / SetMotor).
struct JointMotor2D {
    DF_REFLECTED(JointMotor2D);
    float motorSpeed = 0;          // degrees per second; positive turns the body counter-clockwise
    float maxMotorTorque = 10000;  // newton-metres
    bool operator==(const JointMotor2D&) const = default;
};

}  // namespace engine
