#pragma once
// Saving a drawn frame as a PNG small enough for the repository.
#include <cstdint>
#include <string>

namespace engine {
class Texture;
}

namespace dropfort::shots {

// Largest PNG kept: bigger frames are halved (box filter) until they fit.
constexpr uintmax_t MAX_PNG_BYTES = 400 * 1024;

// `frame` at half its size in each direction, each pixel the mean of the four it covers.
void HalveInto(const engine::Texture& frame, engine::Texture& out);

// Saves `frame` at `path`, halved as often as needed to stay under MAX_PNG_BYTES (never below
// 256 pixels wide). False (and logged) when it cannot be written or does not fit.
bool SavePicture(const engine::Texture& frame, const std::string& path);

}  // namespace dropfort::shots
