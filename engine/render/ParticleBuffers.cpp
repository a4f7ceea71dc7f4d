/*
 * Recycles particle vectors: Take hands out kept storage, newest first, and Give stores it
 * emptied.
 */
#include "engine/render/ParticleBuffers.h"

#include <utility>

namespace engine {

ParticleBuffers::Buffer ParticleBuffers::Take(size_t count) {
    Buffer buffer;
    for (size_t i = _kept.size(); i-- > 0;) {
        if (_kept[i].capacity() >= count) {
            buffer = std::move(_kept[i]);
            // Order does not matter here, so the last buffer fills the gap.
            _kept[i] = std::move(_kept.back());
            _kept.pop_back();
            return buffer;
        }
    }
    if (!_kept.empty()) {
        buffer = std::move(_kept.back());
        _kept.pop_back();
    }
    buffer.reserve(count);
    return buffer;
}

void ParticleBuffers::Give(Buffer&& buffer) {
    if (buffer.capacity() == 0 || _kept.size() >= MAX_KEPT) return;
    buffer.clear();
    // Reserving the full limit once spares later calls a reallocation.
    if (_kept.capacity() == 0) _kept.reserve(MAX_KEPT);
    _kept.push_back(std::move(buffer));
}

}  // namespace engine
