#pragma once
#include "engine/core/Transform.h"

struct QSTransformExtensions {
    // Local position 0, identity rotation, scale 1.
    static engine::Transform& ResetLocalTransform(engine::Transform& t);
    // World position 0, identity world rotation, local scale 1.
    static engine::Transform& ResetWorldTransform(engine::Transform& t);
};
