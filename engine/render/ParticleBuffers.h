#pragma once
// Particle storage kept by the engine between systems: a hit effect made and destroyed many
// times a second reserves its particles from a buffer a destroyed system gave back, not the heap.
#include <cstddef>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

class ParticleBuffers : public EngineModule {
public:
    using Buffer = std::vector<ParticleSystem::Particle>;
    // Buffers kept at most; more given back go to the heap.
    static constexpr size_t MAX_KEPT = 64;

    // An empty buffer with room for `count`: a kept one that has it, else the last kept grown.
    Buffer Take(size_t count);
    // Keeps `buffer`'s storage for a later Take.
    void Give(Buffer&& buffer);

    size_t kept() const { return _kept.size(); }

private:
    std::vector<Buffer> _kept;
};

}  // namespace engine
