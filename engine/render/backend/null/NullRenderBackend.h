#pragma once
// Draws nothing and counts what it would draw: the default for headless runs and tests.
#include <cstdint>

#include "engine/render/RenderBackend.h"

namespace engine {

struct RenderCounts {
    uint64_t frames = 0;
    uint64_t quads = 0;
    uint64_t texturedQuads = 0;
    uint64_t texts = 0;
    uint64_t clipped = 0;  // quads and texts drawn with a clip rectangle
};

class NullRenderBackend : public RenderBackend {
public:
    // The output follows engine::Screen unless a size is given.
    NullRenderBackend() = default;
    NullRenderBackend(int width, int height) : _width(width), _height(height) {}

    std::string_view name() const override { return "null"; }
    int width() const override;
    int height() const override;
    bool drawsPixels() const override { return false; }

    void BeginFrame(const Color& clearColor) override;
    void DrawQuad(const Texture* texture, const QuadVertices& vertices, const Rect* clip) override;
    void DrawText(const Font* font, int pointSize, std::string_view text, const Rect& rect,
                  TextAnchor alignment, const Color& color, bool wrap, const Rect* clip) override;
    void EndFrame() override;
    bool ReadPixels(Texture& out) override { return false; }

    // What the last finished frame drew, and totals since creation.
    const RenderCounts& lastFrame() const { return _last; }
    const RenderCounts& total() const { return _total; }
    const Color& lastClearColor() const { return _clear; }

private:
    int _width = 0, _height = 0;
    RenderCounts _current, _last, _total;
    Color _clear;
};

}  // namespace engine
