#pragma once
// Small components and data assets that the asset-layer tests build templates from.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "tests/support/TempDir.h"

namespace probe {

enum class Team { Blue, Red };

struct Ball;
struct Family;

struct Row {
    DF_REFLECTED(Row);
    float weight = 0;
    std::shared_ptr<Ball> kind;
};

struct Table : engine::DataAsset {
    DF_REFLECTED(Table);
    std::vector<Row> rows;
};

struct Family : engine::DataAsset {
    DF_REFLECTED(Family);
    std::vector<std::shared_ptr<Ball>> members;
};

struct Ball : engine::Behaviour {
    DF_REFLECTED(Ball);
    std::shared_ptr<Family> family;
};

struct Door : engine::Behaviour {
    DF_REFLECTED(Door);
    float forceOpen = 0;
    engine::Ref<engine::GameObject> hinge;
};

struct Tower : engine::Behaviour {
    DF_REFLECTED(Tower);
    Team team = Team::Blue;
    std::shared_ptr<Table> spawnTable;
    engine::Ref<Door> door;
    float floorDegree() const { return _floorDegree; }

private:
    float _floorDegree = 0;
};

// Writes "label.Awake", "label.OnEnable", "label.OnDestroy" to Journal(); Awake also notes
// whether `watch` was already set ("label.Awake watch=Name").
struct Log : engine::Behaviour {
    DF_REFLECTED(Log);
    std::string label;
    engine::Ref<engine::GameObject> watch;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

struct Early : Log {
    DF_REFLECTED(Early);
    static constexpr int EXECUTION_ORDER = -5;
};

struct Late : Log {
    DF_REFLECTED(Late);
    static constexpr int EXECUTION_ORDER = 3;
};

std::vector<std::string>& Journal();

// Registers the types above (once; later calls do nothing).
void RegisterTypes();

// A resources folder of a test's own, removed with the object.
class TempResources {
public:
    // Writes `content` to `relative` (folders made as needed).
    void Write(const std::string& relative, const std::string& content) const;
    const std::filesystem::path& dir() const { return _dir.path(); }
    std::string str() const { return _dir.path().string(); }

private:
    dropfort::test::TempDir _dir{"assets"};
};

}  // namespace probe
