/*
 * Opens the file at its end to learn the size, then rewinds and reads it in one call; a stream
 * without a usable size is read until it ends.
 */
#include "engine/render/FileBytes.h"

#include <fstream>
#include <iterator>

namespace engine {

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    std::vector<uint8_t> bytes;
    if (size >= 0 && in.seekg(0)) {
        bytes.resize(static_cast<size_t>(size));
        // A file that got shorter meanwhile fails here instead of returning part of it.
        if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
        return bytes;
    }
    // Not a regular file (a pipe): read to the end.
    in.clear();
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace engine
