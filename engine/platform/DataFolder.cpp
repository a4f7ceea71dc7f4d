/*
 * Picks the data folder from the argument or the environment, then creates it part by part. The
 * constructor does the disk work and turns a failure into a log line and a cleared ready flag, so
 * callers test that flag before relying on the folder.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::filesystem::path HomeFolder() {
    // An empty HOME counts as unset; the current folder is the last resort.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

// Creates every missing folder of `path` with mode 0700 (less the umask). Returns "" on success,
// else the failing folder and the reason.
std::string CreateFolders(const std::filesystem::path& path) {
    // For "/a/b" this tries "/a" and then "/a/b"; the root is skipped. stat follows links, so a
    // link to a folder is accepted.
    std::filesystem::path sofar;
    for (const auto& part : path) {
        sofar /= part;
        if (sofar == sofar.root_path()) continue;
        struct stat st {};
        if (::stat(sofar.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return sofar.string() + ": not a directory";
            continue;
        }
        // EEXIST is accepted because another process may create the folder between the two calls.
        if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST)
            return sofar.string() + ": " + std::strerror(errno);
    }
    return {};
}

}  // namespace

std::filesystem::path DataFolder::Choose(const std::string& explicitDir) {
    if (!explicitDir.empty()) return std::filesystem::path(explicitDir);
    // Relative values of XDG_DATA_HOME are invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / FOLDER_NAME;
    return HomeFolder() / ".local" / "share" / FOLDER_NAME;
}

DataFolder DataFolder::Open(const std::string& explicitDir) { return DataFolder(Choose(explicitDir)); }

DataFolder::DataFolder(std::filesystem::path path) : _path(std::move(path)) {
    const std::string failure = CreateFolders(_path);
    _ready = failure.empty();
    if (!_ready) Log::Error("data folder " + _path.string() + " cannot be created (" + failure + ")");
}

}  // namespace engine
