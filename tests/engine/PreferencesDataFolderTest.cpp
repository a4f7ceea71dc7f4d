/*
 * Checks how the folder for saved data is chosen, created and reported when it cannot be used. The
 * choice is tested as a plain path computation under a controlled environment, without opening the
 * folder. Creation is tested on disk inside a temporary folder, where permission bits show which
 * directories were made and which were left alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;
using dropfort::test::ScopedEnv;

namespace {

// The mask drops the file type and keeps the permission bits. A path that stat cannot reach gives
// 0, which matches none of the modes expected below.
unsigned Mode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(PreferencesDataFolderTest, ChoosesTheExplicitFolderThenXdgThenHome) {
    struct Case {
        const char* name;
        const char* explicitDir;
        std::optional<std::string> xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"explicit wins", "/tmp/given", "/xdg", "/tmp/given"},
        {"xdg", "", "/xdg", "/xdg/dropfort"},
        {"no xdg", "", std::nullopt, "/home/player/.local/share/dropfort"},
        {"empty xdg", "", "", "/home/player/.local/share/dropfort"},
        {"relative xdg is ignored", "", "relative/data", "/home/player/.local/share/dropfort"},
    };
    // HOME is fixed for the whole loop so that the fallback path is the same on any host.
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolder::Choose(c.explicitDir), fs::path(c.expected));
    }
}

TEST(PreferencesDataFolderTest, MissingFoldersAreCreatedOwnerOnlyAndExistingOnesKeepTheirMode) {
    const dropfort::test::TempDir made("data-folder");
    const fs::path& root = made.path();
    // Sets a known mode that differs from 0700, so the later check can tell an untouched folder
    // from a tightened one.
    fs::permissions(root, fs::perms(0755));

    ScopedEnv xdg("XDG_DATA_HOME", (root / "share").string());
    const DataFolder folder = DataFolder::Open();
    EXPECT_TRUE(folder.ready());
    EXPECT_EQ(folder.path(), root / "share" / "dropfort");
    EXPECT_EQ(Mode(root / "share"), 0700u);
    EXPECT_EQ(Mode(root / "share" / "dropfort"), 0700u);
    EXPECT_EQ(Mode(root), 0755u);
    EXPECT_EQ(folder.File("prefs.sqlite3"), root / "share" / "dropfort" / "prefs.sqlite3");

    // A file in the way: reported, not ready.
    { std::ofstream(root / "blocker") << "x"; }
    LogCapture log;
    // The parent of this path is a regular file, so creating the folder fails even for root.
    const DataFolder blocked((root / "blocker" / "dropfort").string());
    EXPECT_FALSE(blocked.ready());
    EXPECT_TRUE(log.Contains("blocker"));
}

}  // namespace
