#pragma once
// A whole file in memory, read in one go into a buffer of exactly its size (images and fonts
// keep these bytes for as long as they live).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Nothing when the file cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

}  // namespace engine
