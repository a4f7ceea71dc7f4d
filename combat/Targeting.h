#pragma once
// Selection rules over a roster. Both walk the collection once in its order, skip entries that
// are none, destroyed or not alive (health value <= 0), compare squared 3D distances from
// `source` and keep the first of equal ones. `distance` receives the squared distance of the
// choice (FLT_MAX, or -FLT_MAX for the furthest, when nothing is chosen). `source` is not
// excluded. Allocation-free.
#include <span>

#include "combat/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Targeting {
public:
    Targeting() = delete;

    static engine::Ref<Entity> NearestEntityAlive(const Entity& source,
                                                  std::span<const engine::Ref<Entity>> others,
                                                  float& distance);
    // The same choice as the entry of `others` that holds it (nullptr with none): a caller that
    // keeps it copies the Ref only when it changes.
    static const engine::Ref<Entity>* NearestEntryAlive(const Entity& source,
                                                        std::span<const engine::Ref<Entity>> others,
                                                        float& distance);
    // The squared 3D distance both rules compare (and RosterIndex, which must agree exactly).
    static float SquaredDistance(const engine::Vector3& at, const engine::Vector3& from) {
        const engine::Vector3 d = at - from;
        return glm::dot(d, d);
    }

    static engine::Ref<Entity> FurthestEntityAlive(const Entity& source,
                                                   std::span<const engine::Ref<Entity>> others,
                                                   float& distance);
};
