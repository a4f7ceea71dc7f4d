/*
 * Tallies draw calls per frame without rendering: BeginFrame zeroes the running counts, the draw
 * calls raise them, and EndFrame publishes them as the last frame and adds them to the totals.
 */
#include "engine/render/backend/null/NullRenderBackend.h"

#include "engine/platform/Screen.h"

namespace engine {

// Each dimension falls back on its own, so a size of 800 × 0 reports 800 and the screen's height.
int NullRenderBackend::width() const { return _width > 0 ? _width : Screen::width(); }
int NullRenderBackend::height() const { return _height > 0 ? _height : Screen::height(); }

void NullRenderBackend::BeginFrame(const Color& clearColor) {
    _current = {};
    _clear = clearColor;
}

void NullRenderBackend::DrawQuad(const Texture* texture, const QuadVertices&, const Rect* clip) {
    ++_current.quads;
    if (texture) ++_current.texturedQuads;
    if (clip) ++_current.clipped;
}

void NullRenderBackend::DrawText(const Font*, int, std::string_view, const Rect&, TextAnchor, const Color&,
                                 bool, const Rect* clip) {
    ++_current.texts;
    if (clip) ++_current.clipped;
}

void NullRenderBackend::EndFrame() {
    _current.frames = 1;
    _last = _current;
    _total.frames += 1;
    _total.quads += _current.quads;
    _total.texturedQuads += _current.texturedQuads;
    _total.texts += _current.texts;
    _total.clipped += _current.clipped;
}

}  // namespace engine
