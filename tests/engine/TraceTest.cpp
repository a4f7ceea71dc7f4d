/*
 * Advances the engine by three frames, writes one trace event and reads the file back, checking
 * the line's exact text, the owner-only file mode and that no second line follows.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/stat.h>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

using namespace engine;

TEST(Trace, WritesOneLineAnEventWithTheCommonMembersFirst) {
    Engine engine;
    const std::string path = ::testing::TempDir() + "trace_test.jsonl";
    ASSERT_TRUE(Trace::Open(path));
    // Real time adds up to 3 x 0.5 = 1.5, game time to 3 x 1/3 = 1.0.
    engine.Frames(3, 0.5f);  // game time is capped at a third of a second a frame
    Trace::Write("drop", {{"team", "Blue"}, {"kind", "Ball1"}, {"x", 1.5}});
    Trace::Close();
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, R"({"t":1.0,"rt":1.5,"frame":3,"event":"drop","team":"Blue","kind":"Ball1","x":1.5})");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::getline(in, line));
}
