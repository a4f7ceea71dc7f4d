/*
 * Keeps one temporary folder per process in a function-local static: the first call of Root builds
 * it, and its destructor removes it at normal exit. Write asks Root for the path, so it needs no
 * earlier setup call.
 */
#include "tests/fuzz/FuzzFolder.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

struct Folder {
    std::string path;

    Folder() {
        std::string pattern = (fs::temp_directory_path() / "dropfort-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so pattern holds the real path
        // afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for " + pattern);
        path = pattern;
        fs::copy(DROPFORT_GAME_RESOURCES_DIR, path, fs::copy_options::recursive);
        fs::copy(DROPFORT_FUZZ_RESOURCES_DIR, path,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    ~Folder() {
        std::error_code ec;
        // With an error code, remove_all reports a failed removal without throwing, which in a
        // destructor would end the process.
        fs::remove_all(path, ec);
    }
};

}  // namespace

const std::string& FuzzFolder::Root() {
    static Folder folder;
    return folder.path;
}

void FuzzFolder::Write(const std::string& relative, const uint8_t* data, size_t size) {
    // The parent folder must already exist, since opening a stream creates no folders.
    const fs::path file = fs::path(Root()) / relative;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}
