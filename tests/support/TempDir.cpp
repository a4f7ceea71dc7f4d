/*
 * Creates a uniquely named temporary folder and deletes it again; the process id separates
 * processes, the counter the folders within one.
 */
#include "tests/support/TempDir.h"

#include <unistd.h>

#include <atomic>

namespace dropfort::test {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    _path = fs::temp_directory_path() /
            ("dropfort-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(_path);
    fs::create_directories(_path);
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(_path, ignored);
}

}  // namespace dropfort::test
