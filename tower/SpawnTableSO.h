#pragma once
// A weighted table of ball-man templates (a data asset, SpawnTables/*.asset.json). Each row is
// drawn with probability weight / total; the order of the rows matters for the draw.
#include <memory>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "tower/Spawnable.h"

class BallMan;

class SpawnTableSO : public engine::DataAsset {
public:
    DF_REFLECTED(SpawnTableSO);

    // The drawn template, or nullptr when no row is drawn (an empty table, or rounding).
    // Uses the engine's shared random generator: one draw per row examined.
    std::shared_ptr<BallMan> Get() const;

    const std::vector<Spawnable>& spawnables() const { return _spawnables; }
    void SetSpawnables(std::vector<Spawnable> rows) { _spawnables = std::move(rows); }

private:
    std::vector<Spawnable> _spawnables;
};
