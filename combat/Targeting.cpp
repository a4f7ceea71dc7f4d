/*
 * Picks one living entity out of a roster by its squared distance from a source. Both rules run
 * through Select and differ only in the starting distance and the comparison they pass. The
 * entry-returning form hands out a pointer into the caller's span, and the Ref-returning forms
 * copy that entry, or give an empty Ref for none.
 */
#include "combat/Targeting.h"

#include <limits>

#include "engine/core/Transform.h"

namespace {

constexpr float LARGEST = std::numeric_limits<float>::max();

// One pass; `better(sq, best)` decides strictly, so the first of equal ones stays.
template <class Better>
const engine::Ref<Entity>* Select(const Entity& source, std::span<const engine::Ref<Entity>> others,
                                  float& distance, float start, Better better) {
    // The output doubles as the best distance so far, so with no candidate the caller is left with
    // the start value.
    distance = start;
    const engine::Ref<Entity>* best = nullptr;
    const engine::Vector3 from = source.transform().position();
    for (const engine::Ref<Entity>& entry : others) {
        const Entity* e = entry.TryGet();
        if (!e || !e->IsAlive()) continue;
        const float sq = Targeting::SquaredDistance(e->transform().position(), from);
        // A NaN distance fails either comparison, so such an entity is passed over.
        if (better(sq, distance)) {
            distance = sq;
            best = &entry;
        }
    }
    return best;
}

engine::Ref<Entity> RefOf(const engine::Ref<Entity>* entry) { return entry ? *entry : engine::Ref<Entity>(); }

}  // namespace

engine::Ref<Entity> Targeting::NearestEntityAlive(const Entity& source,
                                                  std::span<const engine::Ref<Entity>> others,
                                                  float& distance) {
    return RefOf(NearestEntryAlive(source, others, distance));
}

const engine::Ref<Entity>* Targeting::NearestEntryAlive(const Entity& source,
                                                        std::span<const engine::Ref<Entity>> others,
                                                        float& distance) {
    return Select(source, others, distance, LARGEST, [](float sq, float best) { return sq < best; });
}

engine::Ref<Entity> Targeting::FurthestEntityAlive(const Entity& source,
                                                   std::span<const engine::Ref<Entity>> others,
                                                   float& distance) {
    // Starting below zero lets an entity exactly at the source, at distance 0, still be chosen.
    return RefOf(Select(source, others, distance, -LARGEST, [](float sq, float best) { return sq > best; }));
}
