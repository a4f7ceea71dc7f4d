#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when this
// object goes. Made like any folder (the mode follows the umask), so that tests of what the
// program does to a folder's mode see its own doing.
#include <filesystem>
#include <string>

namespace dropfort::test {

class TempDir {
public:
    // "dropfort-TAG-PID-N": unique among the live processes; a leftover of a dead one with the
    // same name is removed first.
    explicit TempDir(const std::string& tag = "e2e");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path File(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace dropfort::test
