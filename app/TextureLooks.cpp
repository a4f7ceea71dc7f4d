/*
 * Compares pixels byte for byte only when either texture's version differs from the one stored
 * with the pair's answer.
 */
#include "app/TextureLooks.h"

#include <cstring>

namespace dropfort {

bool TextureLooks::SameSize(const engine::Texture& a, const engine::Texture& b) {
    // A new entry's versions (0) match no texture's.
    Answer& answer = _answers[{a.id(), b.id()}];
    if (answer.aVersion == a.version() && answer.bVersion == b.version()) return answer.same;
    const auto& pa = a.GetPixels32();
    const auto& pb = b.GetPixels32();
    // The size check comes first because memcmp reads pa's length from both buffers.
    answer = {a.version(), b.version(),
              pa.size() == pb.size() && std::memcmp(pa.data(), pb.data(), pa.size() * sizeof(pa[0])) == 0};
    return answer.same;
}

}  // namespace dropfort
