/*
 * Picks a template by weight, testing the rows in order against the weight that is still left.
 */
#include "tower/SpawnTableSO.h"

#include "combat/BallMan.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Random.h"

DF_REFLECT(SpawnTableSO, "SpawnTableSO") {
    type.Base<engine::DataAsset>();
    type.Field("_spawnables", &SpawnTableSO::_spawnables);
}

std::shared_ptr<BallMan> SpawnTableSO::Get() const {
    double total = 0;
    for (const Spawnable& row : _spawnables) total += row.Weight;
    float remaining = static_cast<float>(total);
    for (const Spawnable& row : _spawnables) {
        const float r = engine::Random::Range(0.0f, remaining);
        // With weights 1 and 3, the first row wins a draw from 0 to 4 at 1 or less, a chance of
        // 1/4; otherwise 3 remains and the second row covers all of it.
        if (r <= row.Weight) return row.Template;
        remaining -= row.Weight;
    }
    return nullptr;
}
