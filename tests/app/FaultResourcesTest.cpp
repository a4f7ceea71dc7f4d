// A resources folder with a file deleted or cut short. --check-resources exits with 3 and names
// the file; a run logs the file too, never crashes, and plays what it can: everything when the
// piece is not needed to play, the levels whose maps still build, nothing when the piece is
// part of every map, and it stops with status 3 when there is no first scene at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/FaultRun.h"
#include "tests/support/AppLaunch.h"

using namespace dropfort::test;
namespace fs = std::filesystem;

namespace {

enum class Damage { Deleted, CutInHalf };

enum class Outcome {
    Plays,          // levels end as usual
    NothingToPlay,  // the home screen stays; a Play opens an empty level
    Stops,          // the run ends at once with status 3
};

struct ResourceFault {
    const char* name;
    const char* file;  // under the resources folder
    Damage damage;
    std::string checkNames;            // in the --check-resources report
    std::vector<std::string> runLine;  // a line of the run's log
    Outcome outcome;
};

void PrintTo(const ResourceFault& fault, std::ostream* out) { *out << fault.name; }

const ResourceFault RESOURCE_FAULTS[] = {
    {"MissingMap",
     "Maps/Map1.prefab.json",
     Damage::Deleted,
     "Maps/Map1 is missing from the map catalogue",
     {"Maps/Map1: the map template is missing from the catalogue"},
     Outcome::Plays},
    {"MissingBallManTemplate",
     "Ballmen/Blue/Melee3.prefab.json",
     Damage::Deleted,
     "missing asset \"Ballmen/Blue/Melee3\"",
     {"Ballmen/Blue/Family.asset.json", "missing asset \"Ballmen/Blue/Melee3\""},
     Outcome::NothingToPlay},
    {"CutSpawnTable",
     "SpawnTables/Red.asset.json",
     Damage::CutInHalf,
     "SpawnTables/Red.asset.json: not valid JSON",
     {"SpawnTables/Red.asset.json: not valid JSON"},
     Outcome::NothingToPlay},
    {"CutTranslationTable",
     "I18n/FR.json",
     Damage::CutInHalf,
     "I18n/FR.json: not a JSON object of strings",
     {"I18n/FR is not a JSON object of strings", "it is skipped"},
     Outcome::Plays},
    {"CutMediationSettings",
     "SDK/Mediation.asset.json",
     Damage::CutInHalf,
     "SDK/Mediation.asset.json: not valid JSON",
     {"mediation settings SDK/Mediation not loaded; using built-in values"},
     Outcome::Plays},
    {"CutServiceTemplate",
     "QSManager.prefab.json",
     Damage::CutInHalf,
     "QSManager.prefab.json: not valid JSON",
     {"the template \"QSManager\" cannot be loaded; the services are not started"},
     Outcome::Plays},
    {"MissingFirstScene",
     "Scenes/Game.scene.json",
     Damage::Deleted,
     "Scenes/Game.scene.json: the first scene is missing",
     {"the first scene \"Scenes/Game\" could not be loaded; nothing to play"},
     Outcome::Stops},
};

void Spoil(const fs::path& file, Damage damage) {
    if (damage == Damage::Deleted) {
        ASSERT_TRUE(fs::remove(file)) << file;
        return;
    }
    const std::string text = ReadWholeFile(file);
    ASSERT_GT(text.size(), 2u) << file;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
}

class FaultResources : public ::testing::TestWithParam<ResourceFault> {};

}  // namespace

TEST_P(FaultResources, TheCheckAndTheRunNameTheFileAndTheRunPlaysWhatItCan) {
    const ResourceFault& fault = GetParam();
    TempDir folder;
    const fs::path resources = CopyShippedResources(folder.path());
    Spoil(resources / fault.file, fault.damage);
    if (HasFatalFailure()) return;

    const ProgramResult check =
        RunProgram(DropfortBinary(), {"--check-resources", "--resources", resources.string()});
    EXPECT_EQ(check.exitCode, 3) << check.out;
    EXPECT_NE(check.out.find(fault.checkNames), std::string::npos) << check.out;

    std::vector<std::string> args = AutoplayLevels();
    args.insert(args.end(), {"--resources", resources.string()});
    const fs::path data = folder.path() / "data";
    const FaultRun run = RunForFault(args, folder.File("trace.jsonl"), data);
    EXPECT_NE(run.LineWith(fault.runLine), "") << run.result.err;
    switch (fault.outcome) {
        case Outcome::Plays:
            EXPECT_TRUE(run.Clean());
            EXPECT_TRUE(run.Played());
            break;
        case Outcome::NothingToPlay:
            EXPECT_TRUE(run.Clean());
            EXPECT_EQ(run.Count("level_end"), 0u);
            EXPECT_EQ(run.Count("drop"), 0u);
            break;
        case Outcome::Stops:
            EXPECT_TRUE(run.Clean(3));
            EXPECT_EQ(run.Count("state"), 0u) << "no game started";
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultResources, ::testing::ValuesIn(RESOURCE_FAULTS),
                         [](const ::testing::TestParamInfo<ResourceFault>& info) { return info.param.name; });
