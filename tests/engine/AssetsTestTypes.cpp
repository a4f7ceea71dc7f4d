/*
 * Describes the probe types to the engine's reflection, so that asset files can name them and fill
 * their fields, and defines the journal in which Log components record their lifecycle calls. A
 * test calls RegisterTypes before it loads assets, clears the journal and later compares its
 * entries in order.
 */
#include "AssetsTestTypes.h"

#include <cstdlib>
#include <fstream>

DF_ENUM_NAMES(probe::Team, {probe::Team::Blue, "Blue"}, {probe::Team::Red, "Red"});

namespace probe {

DF_REFLECT(Row, "ProbeRow") {
    type.Field("weight", &Row::weight);
    type.Field("kind", &Row::kind);
}

DF_REFLECT(Table, "ProbeTable") {
    type.Base<engine::DataAsset>();
    type.Field("rows", &Table::rows);
}

// Family and Ball point at each other, which gives the tests a cycle of references.
DF_REFLECT(Family, "ProbeFamily") {
    type.Base<engine::DataAsset>();
    type.Field("members", &Family::members);
}

DF_REFLECT(Ball, "ProbeBall") {
    type.Base<engine::Behaviour>();
    type.Field("family", &Ball::family);
}

DF_REFLECT(Door, "ProbeDoor") {
    type.Base<engine::Behaviour>();
    type.Field("forceOpen", &Door::forceOpen);
    type.Field("hinge", &Door::hinge);
}

DF_REFLECT(Tower, "ProbeTower") {
    type.Base<engine::Behaviour>();
    type.Field("team", &Tower::team);
    // A private member; the DF_REFLECTED line in the struct gives this code access to it.
    type.Field("_floorDegree", &Tower::_floorDegree);
    type.Field("spawnTable", &Tower::spawnTable);
    type.Field("door", &Tower::door);
}

DF_REFLECT(Log, "ProbeLog") {
    type.Base<engine::Behaviour>();
    type.Field("label", &Log::label);
    type.Field("watch", &Log::watch);
}

// Early and Late add no fields to Log and differ from it in EXECUTION_ORDER.
DF_REFLECT(Early, "ProbeEarly") { type.Base<Log>(); }
DF_REFLECT(Late, "ProbeLate") { type.Base<Log>(); }

std::vector<std::string>& Journal() {
    // One list for the whole process: entries stay until a test clears them.
    static std::vector<std::string> journal;
    return journal;
}

// With a label of arena and watch set to Score this writes "arena.Awake watch=Score"; without a
// watch the entry ends after Awake.
void Log::Awake() { Journal().push_back(label + ".Awake" + (watch ? " watch=" + watch->name : "")); }
void Log::OnEnable() { Journal().push_back(label + ".OnEnable"); }
void Log::OnDestroy() { Journal().push_back(label + ".OnDestroy"); }

void RegisterTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Current();
    engine::RegisterType<Row>(registry);
    engine::RegisterType<Table>(registry);
    engine::RegisterType<Family>(registry);
    engine::RegisterType<Ball>(registry);
    engine::RegisterType<Door>(registry);
    engine::RegisterType<Tower>(registry);
    engine::RegisterType<Log>(registry);
    engine::RegisterType<Early>(registry);
    engine::RegisterType<Late>(registry);
}

void TempResources::Write(const std::string& relative, const std::string& content) const {
    const auto file = _dir.path() / relative;
    // An ofstream does not create folders, so the parents must exist first.
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when Write
    // returns.
    std::ofstream(file) << content;
}

}  // namespace probe
