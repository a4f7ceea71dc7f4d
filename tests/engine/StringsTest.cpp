#include "engine/core/Strings.h"

#include <gtest/gtest.h>

namespace {

using engine::AsciiLower;
using engine::Trim;

TEST(Strings, AsciiLowerTurnsOnlyAsciiCapitals) {
    EXPECT_EQ(AsciiLower("Maps/Map0.PNG"), "maps/map0.png");
    EXPECT_EQ(AsciiLower("HTTPS"), "https");
    // UTF-8 bytes and the characters next to A and Z in ASCII stay as they are.
    EXPECT_EQ(AsciiLower("\xC3\x89t\xC3\xA9@[Z`"), "\xC3\x89t\xC3\xA9@[z`");
    EXPECT_EQ(AsciiLower(""), "");
}

TEST(Strings, TrimDropsBlanksAtTheEndsOnly) {
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"  a b  ", "a b"}, {"\t\r\n\f\vx\f\v\r\n\t", "x"}, {"x", "x"}, {" \t\r\n", ""}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Trim(c.text), c.trimmed) << '"' << c.text << '"';
}

}  // namespace
