#pragma once
#include "engine/assets/ReflectDecl.h"

namespace engine {

// Limits of a hinge's joint angle, in degrees.
struct JointAngleLimits2D {
    DF_REFLECTED(JointAngleLimits2D);
    float min = 0;
    float max = 359;
    bool operator==(const JointAngleLimits2D&) const = default;
};

}  // namespace engine
