/*
 * Keeps the enabled canvases and hands out the root ones in drawing order. `_roots` is rebuilt and
 * sorted on each call to RootCanvases, so a change of parent, mode or sorting order needs no
 * notice to the registry.
 */
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine {

CanvasRegistry& CanvasRegistry::Current() { return Engine::Current().Module<CanvasRegistry>(); }

void CanvasRegistry::Add(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
}

void CanvasRegistry::Remove(Canvas& canvas) { std::erase(_canvases, &canvas); }

const std::vector<Canvas*>& CanvasRegistry::RootCanvases(bool refresh) {
    _roots.clear();
    for (Canvas* c : _canvases)
        if (c->isRootCanvas()) _roots.push_back(c);
    // Each enabling takes a new sequence number, so no two canvases tie and std::sort, which is
    // not stable, still gives a fixed order.
    std::sort(_roots.begin(), _roots.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOver = a->renderMode == RenderMode::ScreenSpaceOverlay;
        const bool bOver = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (aOver != bOver) return !aOver;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSequence() < b->enableSequence();
    });
    if (refresh)
        for (Canvas* c : _roots) c->RefreshIfChanged();
    return _roots;
}

}  // namespace engine
