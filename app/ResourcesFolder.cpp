#include "app/ResourcesFolder.h"

#include <filesystem>
#include <system_error>

namespace dropfort {

namespace fs = std::filesystem;

namespace {

// Installed layouts, relative to the folder of the program: Debian's games places, then the
// plain ones (PREFIX/bin with PREFIX/share/dropfort).
constexpr const char* INSTALLED[] = {"../share/games/dropfort", "../share/dropfort"};

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

std::string ResourcesBesideExecutable(const std::string& executable) {
    const fs::path folder = fs::path(executable).parent_path();
    for (const char* relative : INSTALLED) {
        const fs::path candidate = folder / relative;
        // The scenes folder tells resources from any other share/ folder of that name.
        if (IsFolder(candidate / "Scenes")) return fs::weakly_canonical(candidate).string();
    }
    return "";
}

std::string FindResourcesFolder(const std::string& given) {
    if (!given.empty()) return given;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        if (std::string installed = ResourcesBesideExecutable(self.string()); !installed.empty())
            return installed;
    }
    const fs::path source = fs::path(DROPFORT_SOURCE_DIR) / "resources";
    return IsFolder(source) ? source.string() : "";
}

}  // namespace dropfort
