// The preferences file failing under the real program: damaged, read-only, on a full disk, or
// with no data folder to hold it. Each run says so in one log line, plays its levels on with the
// preferences in memory and leaves what was on disk as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/FaultRun.h"
#include "tests/support/AppLaunch.h"

using namespace dropfort::test;
namespace fs = std::filesystem;

namespace {

constexpr const char* PREFS = "prefs.sqlite3";

// A preferences file as a short earlier run leaves it.
void SeedPreferences(const fs::path& data) {
    const ProgramResult r =
        RunProgram(DropfortBinary(), {"--headless", "--max-seconds", "1", "--data-dir", data.string()}, 60);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(fs::exists(data / PREFS));
}

// Whether this process may make mount namespaces of its own (root with the capability).
bool CanMountPrivately(std::string& why) {
    if (::geteuid() != 0) {
        why = "not root: no private mounts";
        return false;
    }
    const ProgramResult r =
        RunProgram("/usr/bin/unshare", {"--mount", "sh", "-c", "mount -t tmpfs -o size=64k tmpfs /mnt"}, 30);
    if (r.exitCode != 0) {
        why = "no private tmpfs mounts here: " + r.err;
        return false;
    }
    return true;
}

// How one case runs: the program (and its leading arguments) that starts dropfort, after the
// data folder was prepared; empty when the case cannot be made here (the reason in `skip`).
struct Launch {
    std::string program = DropfortBinary();
    std::vector<std::string> prefix;
    std::string skip;
};

struct StorageFault {
    const char* name;
    // Readies `data` and says how to start the program on it.
    std::function<Launch(const fs::path& data)> prepare;
    std::vector<std::string> line;  // the one log line
    bool fileKept;                  // the preferences file on disk is left byte for byte
};

// Runs dropfort in a mount namespace of its own in which `shell` ran first ($D is the data
// folder); the mounts go with the process.
Launch InPrivateMounts(const fs::path& data, const std::string& shell) {
    Launch launch;
    std::string why;
    if (!CanMountPrivately(why)) {
        launch.skip = why;
        return launch;
    }
    launch.program = "/usr/bin/unshare";
    launch.prefix = {"--mount", "sh",          "-ec",           "D=\"$1\"; shift; " + shell + "; exec \"$@\"",
                     "sh",      data.string(), DropfortBinary()};
    return launch;
}

const StorageFault STORAGE_FAULTS[] = {
    {"Damaged",
     [](const fs::path& data) {
         std::ofstream(data / PREFS, std::ios::binary) << std::string(4096, '\x5a') << "not a database";
         return Launch{};
     },
     {"prefs.sqlite3: the file is damaged", "keeping preferences in memory"},
     true},
    {"ReadOnly",
     [](const fs::path& data) {
         SeedPreferences(data);
         if (::geteuid() != 0) {
             fs::permissions(data / PREFS, fs::perms::owner_read);
             return Launch{};
         }
         // Root writes through file modes: a read-only bind mount of the file stops it.
         return InPrivateMounts(data,
                                "mount --bind \"$D/prefs.sqlite3\" \"$D/prefs.sqlite3\"; "
                                "mount -o remount,bind,ro \"$D/prefs.sqlite3\"");
     },
     {"prefs.sqlite3: cannot write the file", "readonly", "keeping preferences in memory"},
     true},
    {"DiskFull",
     [](const fs::path& data) {
         SeedPreferences(data);
         // A 64 KiB file system holding the earlier file, filled to the last block.
         return InPrivateMounts(data,
                                "cp \"$D/prefs.sqlite3\" /tmp/dropfort-seed-$$; "
                                "mount -t tmpfs -o size=64k tmpfs \"$D\"; "
                                "cp /tmp/dropfort-seed-$$ \"$D/prefs.sqlite3\"; rm /tmp/dropfort-seed-$$; "
                                "dd if=/dev/zero of=\"$D/filler\" bs=1k 2>/dev/null || true");
     },
     {"prefs.sqlite3: cannot write the file", "full", "keeping preferences in memory"},
     false},
};

void PrintTo(const StorageFault& fault, std::ostream* out) { *out << fault.name; }

class FaultStorage : public ::testing::TestWithParam<StorageFault> {};

}  // namespace

TEST_P(FaultStorage, OneLineAndTheLevelsArePlayedWithThePreferencesInMemory) {
    const StorageFault& fault = GetParam();
    TempDir folder;
    const fs::path data = folder.path() / "data";
    fs::create_directories(data);
    const Launch launch = fault.prepare(data);
    if (HasFatalFailure()) return;
    if (!launch.skip.empty()) GTEST_SKIP() << launch.skip;
    const std::string before = ReadWholeFile(data / PREFS);

    std::vector<std::string> args = launch.prefix;
    for (const std::string& a : AutoplayLevels()) args.push_back(a);
    // The log file may be as unwritable as the preferences: stderr has every line too.
    const FaultRun run = RunForFault(args, folder.File("trace.jsonl"), data, 120, launch.program);

    EXPECT_TRUE(run.Clean());
    EXPECT_TRUE(run.Played());
    EXPECT_NE(run.LineWith(fault.line), "") << run.result.err;
    EXPECT_EQ(Occurrences(run.result.err, "keeping preferences in memory"), 1u) << run.result.err;
    // Whatever else cannot be written says so once, not at every entry.
    EXPECT_LE(Occurrences(run.result.err, "attribution journal"), 1u) << run.result.err;
    EXPECT_LE(Occurrences(run.result.err, "log file"), 1u) << run.result.err;
    EXPECT_EQ(run.result.err.find("LOG ERROR"), std::string::npos) << run.result.err;
    if (fault.fileKept) {
        EXPECT_EQ(ReadWholeFile(data / PREFS), before) << "the file on disk is left alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultStorage, ::testing::ValuesIn(STORAGE_FAULTS),
                         [](const ::testing::TestParamInfo<StorageFault>& info) { return info.param.name; });

// A data folder that cannot be made (its parent is a file): no log file, no preferences file,
// a line on stderr, and the game plays in memory.
TEST(FaultStorageFolder, ADataFolderThatCannotBeMadeLeavesTheGameInMemory) {
    TempDir folder;
    std::ofstream(folder.File("file")) << "in the way";
    const fs::path data = folder.File("file") / "data";
    const FaultRun run = RunForFault(AutoplayLevels(), folder.File("trace.jsonl"), data);
    EXPECT_TRUE(run.Clean());
    EXPECT_NE(run.LineWith({"data folder", data.string(), "cannot be created"}), "") << run.result.err;
    EXPECT_TRUE(run.Played());
}
