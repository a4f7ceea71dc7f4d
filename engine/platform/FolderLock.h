#pragma once
// An exclusive hold on a data folder for the life of the program (flock on a lock file in it):
// two programs writing one folder's preferences would send progress backwards. The kernel
// lets go when the program ends, also when it is killed.
#include <filesystem>
#include <string>

namespace engine {

class DataFolder;

class FolderLock {
public:
    static constexpr const char* FILE_NAME = "dropfort.lock";

    // Tries to take the folder at once, without waiting. A folder that is not ready is not taken.
    explicit FolderLock(const DataFolder& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return _fd >= 0; }
    // Why the folder was not taken ("in use by another program", or the system's reason).
    const std::string& failure() const { return _failure; }

private:
    int _fd = -1;
    std::string _failure;
};

}  // namespace engine
