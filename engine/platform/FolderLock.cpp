/*
 * The constructor opens the lock file and tries to flock it. The open descriptor in _fd is the
 * hold itself; each failure leaves _fd at -1 and a reason in _failure.
 */
#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/DataFile.h"
#include "engine/platform/DataFolder.h"

namespace engine {

FolderLock::FolderLock(const DataFolder& folder) {
    if (!folder.ready()) {
        _failure = "no data folder";
        return;
    }
    const int fd = DataFile::Open(folder.File(FILE_NAME), O_RDWR | O_CREAT, 0600, _failure);
    if (fd < 0) return;
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        _failure = errno == EWOULDBLOCK ? "in use by another program" : std::strerror(errno);
        ::close(fd);
        return;
    }
    _fd = fd;
}

FolderLock::~FolderLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace engine
