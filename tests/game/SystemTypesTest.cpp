// Every reflected class of the game's libraries is in its library's list: a class added with
// DF_REFLECT but left out of the list would be unknown to templates, scenes and data assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "game/SystemTypes.h"

namespace {

// The names given to DF_REFLECT in the sources of a folder.
std::vector<std::string> ReflectedNames(const std::filesystem::path& folder) {
    static const std::regex REFLECT(R"(^DF_REFLECT\(\s*[\w:]+\s*,\s*"([^"]+)\")", std::regex::multiline);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), REFLECT), end; it != end; ++it)
            names.push_back((*it)[1]);
    }
    return names;
}

TEST(SystemTypes, EveryReflectedClassOfTheLibrariesIsRegistered) {
    RegisterSystemTypes();
    const auto& registry = engine::TypeRegistry::Current();
    size_t seen = 0;
    for (const char* folder : {"engine", "sdk", "foundation", "game", "tower", "combat", "services"}) {
        for (const std::string& name : ReflectedNames(std::filesystem::path(DROPFORT_SOURCE_DIR) / folder)) {
            ++seen;
            EXPECT_TRUE(registry.Find(name))
                << name << " (" << folder << "/) is reflected but missing from its library's list of types";
        }
    }
    EXPECT_GT(seen, 100u) << "the sources were not found under " DROPFORT_SOURCE_DIR;
    EXPECT_NO_THROW(registry.CheckBases());
}

TEST(SystemTypes, ASecondRegistrationChangesNothing) {
    RegisterSystemTypes();
    const size_t before = engine::TypeRegistry::Current().All().size();
    RegisterSystemTypes();
    EXPECT_EQ(engine::TypeRegistry::Current().All().size(), before);
}

}  // namespace
