// Where the program looks for its resources when no --resources is given.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ResourcesFolder.h"
#include "tests/support/AppLaunch.h"

using namespace dropfort;
namespace fs = std::filesystem;

TEST(ResourcesFolder, AnInstalledProgramReadsTheResourcesBesideIt) {
    struct Case {
        const char* name;
        const char* program;    // relative to the prefix
        const char* resources;  // folder made with a Scenes/ inside; nullptr: none
        const char* found;      // expected, relative to the prefix; "" for none
    };
    const Case cases[] = {
        {"Debian's games places", "games/dropfort", "share/games/dropfort", "share/games/dropfort"},
        {"plain places", "bin/dropfort", "share/dropfort", "share/dropfort"},
        {"nothing installed", "bin/dropfort", nullptr, ""},
        {"a share folder that holds no scenes", "games/dropfort", "share/games/other", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir prefix;
        fs::create_directories((prefix.path() / c.program).parent_path());
        if (c.resources) fs::create_directories(prefix.path() / c.resources / "Scenes");
        if (c.resources && std::string(c.found).empty())
            fs::create_directories(prefix.path() / "share/games/dropfort");  // no Scenes/ in it
        const std::string found = ResourcesBesideExecutable((prefix.path() / c.program).string());
        const std::string expected =
            *c.found ? fs::weakly_canonical(prefix.path() / c.found).string() : std::string();
        EXPECT_EQ(found, expected);
    }
}

TEST(ResourcesFolder, TheFolderGivenWinsAndABuildTreeRunFallsBackToTheSourceTree) {
    EXPECT_EQ(FindResourcesFolder("/some/where"), "/some/where");
    // The test program lives in the build tree, with nothing installed beside it.
    EXPECT_EQ(FindResourcesFolder(""), fs::path(DROPFORT_SOURCE_DIR) / "resources");
}
