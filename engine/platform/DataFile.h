#pragma once
// Opening and replacing the files the game keeps (the data folder's, the configuration it
// imports, screenshots). Opening never follows a symbolic link and takes only a regular file:
// a FIFO would block start-up, a link would let another file be appended to. Replacing never
// leaves a half-written file: the new text goes to a temporary file in the same folder, is
// synced, and is renamed over the old one.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataFile {
public:
    // ::open(path, flags | O_NOFOLLOW | O_CLOEXEC, mode), then refuses anything but a regular
    // file (without blocking on a FIFO). Returns the descriptor, else -1 and `error` says why
    // ("a symbolic link", "not a regular file", or the system's reason).
    static int Open(const std::filesystem::path& path, int flags, mode_t mode, std::string& error);

    // Whether Open's `error` is a refusal (a link, not a regular file) rather than the system's.
    static bool Refused(const std::string& error);

    // The whole file. Nothing, with `error` empty, when there is no such file; nothing, with
    // `error` set, when it cannot be read or is refused as Open refuses.
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string& error);

    // Replaces (or creates) `path` with `content` and mode `mode`. "" on success, else why it
    // failed; the old file is then untouched.
    static std::string Replace(const std::filesystem::path& path, std::string_view content, mode_t mode);

    // Writes all of `content` to `fd` at its offset. "" on success, else the reason (a short write
    // is retried, so that the reason is the system's, "No space left on device").
    static std::string WriteAll(int fd, std::string_view content);
    // Writes `line` at the end of the file of `fd`, whole or not at all: what a failed write left
    // of it is cut off again, so that the next line is never glued to a broken one.
    static std::string AppendWhole(int fd, std::string_view line);
};

}  // namespace engine
