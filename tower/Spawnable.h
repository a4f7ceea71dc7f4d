#pragma once
// One row of a spawn table: a ball-man template and its relative chance.
#include <memory>

#include "engine/assets/ReflectDecl.h"

class BallMan;

struct Spawnable {
    DF_REFLECTED(Spawnable);

    std::shared_ptr<BallMan> Template;
    float Weight = 1;
};
