#pragma once
// The enabled canvases of the running engine, in drawing order. Canvases add and remove
// themselves when enabled and disabled; the event system and the UI drawing read the list.
#include <cstdint>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

class Canvas;

class CanvasRegistry : public EngineModule {
public:
    static CanvasRegistry& Current();

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    uint64_t NextSequence() { return ++_sequence; }

    // Enabled root canvases from the bottom to the top: world-space ones, then overlays, each
    // by sorting order, ties by enabling order. Sorted in place: the list is valid until the
    // next call or the next change. Lays out each canvas whose tree changed first when `refresh` is true.
    const std::vector<Canvas*>& RootCanvases(bool refresh = false);

private:
    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _roots;
    uint64_t _sequence = 0;
};

}  // namespace engine
