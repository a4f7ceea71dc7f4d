// The README's layout of the code stays true to the tree: every folder it lists exists, and every
// folder of code (one holding .cpp or .h files) under the top-level code folders is listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> CODE_FOLDERS = {"engine",   "sdk", "foundation", "game",  "tower", "combat",
                                               "services", "app", "tools",      "tests", "bench"};

// The folders of the fenced block under "## Layout of the code". An entry is a line that starts
// with one or more "name/" words; each names a folder below the last entry one level up (two
// spaces of indentation a level). Other lines carry on a description.
std::set<std::string> ListedFolders(const std::string& readme) {
    std::istringstream in(readme);
    std::string line;
    while (std::getline(in, line) && line != "## Layout of the code") {
    }
    while (std::getline(in, line) && !line.starts_with("```")) {
    }
    std::set<std::string> listed;
    std::vector<std::string> parents;  // the last entry of each level
    while (std::getline(in, line) && !line.starts_with("```")) {
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || indent % 2 != 0) continue;
        const size_t level = indent / 2;
        std::istringstream words(line.substr(indent));
        std::string word, last;
        bool entry = false;
        while (words >> word && word.size() > 1 && word.back() == '/') {
            if (level > parents.size()) break;  // deeper than any entry so far: a description
            const std::string base = level == 0 ? "" : parents[level - 1] + "/";
            last = base + word.substr(0, word.size() - 1);
            listed.insert(last);
            entry = true;
        }
        if (!entry) continue;
        parents.resize(level);
        parents.push_back(last);
    }
    return listed;
}

// One line per fault: a listed folder that does not exist, a folder of code that is not listed.
std::vector<std::string> LayoutFaults(const std::string& readme, const fs::path& root) {
    const std::set<std::string> listed = ListedFolders(readme);
    std::vector<std::string> faults;
    for (const std::string& folder : listed)
        if (!fs::is_directory(root / folder)) faults.push_back(folder + "/: listed but not in the tree");
    std::set<std::string> code;
    for (const std::string& top : CODE_FOLDERS) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                code.insert(fs::relative(e.path().parent_path(), root).generic_string());
        }
    }
    for (const std::string& folder : code)
        if (!listed.contains(folder)) faults.push_back(folder + "/: code not in the README's layout");
    return faults;
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(ReadmeLayout, ListsEveryCodeFolderAndNoneThatIsGone) {
    const fs::path root = fs::path(DROPFORT_RESOURCES_DIR).parent_path();
    std::ifstream file(root / "README.md");
    ASSERT_TRUE(file) << "no README.md at " << root;
    const std::string readme{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(ListedFolders(readme).empty()) << "no \"## Layout of the code\" block";
    EXPECT_EQ(LayoutFaults(readme, root), std::vector<std::string>{});
}

// The check on a tree of its own: a folder gone, a folder of code never listed, one listed through
// a nested path, and descriptions that wrap onto lines of their own.
TEST(ReadmeLayout, NamesAFolderGoneAndAFolderOfCodeLeftOut) {
    const dropfort::test::TempDir dir("layout");
    const fs::path& root = dir.path();
    Write(root / "engine/core/Object.h", "");
    Write(root / "engine/render/backend/sdl/Sdl.cpp", "");
    Write(root / "engine/render/backend/null/Null.cpp", "");
    Write(root / "app/diagnostics/Counts.cpp", "");
    Write(root / "app/main.cpp", "");
    Write(root / "docs/picture.png", "");
    const std::string readme =
        "# Game\n\n## Layout of the code\n\n```\n"
        "engine/        the engine\n"
        "  core/ anim/  objects; clips\n"
        "  render/      sprites and\n"
        "               cameras/ and more\n"
        "    backend/sdl/ backend/null/\n"
        "               the backends\n"
        "app/          main()\n"
        "docs/         pictures\n"
        "```\n\nafter/ the block\n";
    EXPECT_EQ(LayoutFaults(readme, root),
              (std::vector<std::string>{"engine/anim/: listed but not in the tree",
                                        "app/diagnostics/: code not in the README's layout"}));
}

}  // namespace
