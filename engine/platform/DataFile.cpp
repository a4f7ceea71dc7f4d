/*
 * Wraps the POSIX file calls so that failures come back as text, with an empty string meaning
 * success. Read goes through Open and its checks, while Replace creates its own temporary file;
 * AppendWhole and Replace both write through WriteAll. Descriptors passed in stay the caller's to
 * close, and those opened inside Read and Replace are closed there.
 */
#include "engine/platform/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace engine {

namespace {

// These texts are both the message and the mark by which Refused recognises a refusal, so Open
// must report them unchanged.
constexpr const char* SYMBOLIC_LINK = "a symbolic link";
constexpr const char* NOT_REGULAR = "not a regular file";

std::string Reason(int error) {
    // With O_NOFOLLOW, open reports ELOOP when the last part of the path is a link.
    if (error == ELOOP) return SYMBOLIC_LINK;
    return std::strerror(error);
}

}  // namespace

bool DataFile::Refused(const std::string& error) { return error == SYMBOLIC_LINK || error == NOT_REGULAR; }

int DataFile::Open(const std::filesystem::path& path, int flags, mode_t mode, std::string& error) {
    // O_NONBLOCK: opening a FIFO for writing would wait for a reader.
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, mode);
    if (fd < 0) {
        // Saved at once, because lstat below may overwrite errno.
        const int reason = errno;
        struct stat st {};
        // A FIFO without a reader refuses a non-blocking writer.
        error = reason == ENXIO && ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? NOT_REGULAR
                                                                                           : Reason(reason);
        return -1;
    }
    struct stat st {};
    // The check is made on the open descriptor, so it describes the very file that will be used
    // even if the path changes meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = NOT_REGULAR;
        ::close(fd);
        return -1;
    }
    // The flag was only for the opening itself, so it is removed again unless the caller asked for
    // it.
    if (!(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    error.clear();
    return fd;
}

std::optional<std::string> DataFile::Read(const std::filesystem::path& path, std::string& error) {
    const int fd = Open(path, O_RDONLY, 0, error);
    if (fd < 0) {
        // A missing file is no error for Read. The comparison works because Open built its text
        // with the same strerror call.
        if (error == std::strerror(ENOENT)) error.clear();
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = std::strerror(errno);
        break;
    }
    ::close(fd);
    // Open cleared the error, so text here means a read failed. The part already read is dropped,
    // never returned as if whole.
    if (!error.empty()) return std::nullopt;
    return text;
}

std::string DataFile::WriteAll(int fd, std::string_view content) {
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n > 0) {
            // With 10 bytes to write and 4 accepted, the next round writes 6 from offset 4. A
            // result of zero ends the loop below, which could otherwise spin forever.
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return n < 0 ? std::strerror(errno) : "nothing written";
        }
    }
    return {};
}

std::string DataFile::AppendWhole(int fd, std::string_view line) {
    const off_t before = ::lseek(fd, 0, SEEK_END);
    const std::string error = WriteAll(fd, line);
    // The old length is -1 when the descriptor cannot seek, and then there is nothing to cut back
    // to. The write error is reported whether or not the cut succeeds.
    if (!error.empty() && before >= 0) {
        [[maybe_unused]] const int cut = ::ftruncate(fd, before);
    }
    return error;
}

std::string DataFile::Replace(const std::filesystem::path& path, std::string_view content, mode_t mode) {
    // The temporary file shares the target's folder because rename cannot cross file systems. A
    // bare file name has no parent, hence ".".
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::random_device random;
    const std::filesystem::path temporary =
        folder / ("." + path.filename().string() + "." + std::to_string(random()) + ".tmp");
    // O_EXCL makes a name already in use an error instead of overwriting that file. The umask can
    // reduce the mode given here, so fchmod sets it again.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return "cannot create a file beside it (" + std::string(std::strerror(errno)) + ")";
    ::fchmod(fd, mode);
    std::string error = WriteAll(fd, content);
    // The content must reach the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    if (error.empty() && ::fsync(fd) != 0) error = std::strerror(errno);
    // The descriptor is closed even after a failure, and the first error is the one kept.
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    if (error.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) error = std::strerror(errno);
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }
    // The rename itself lasts once the folder is synced.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace engine
