#pragma once
// What draws a frame: one interface, with a null backend (draws nothing, counts) and an SDL
// backend (a window, or an offscreen software surface for headless pictures). The render module
// owns the current backend and calls it once per frame:
//   BeginFrame(clear) -> DrawQuad / DrawText ... -> EndFrame()
// Coordinates are screen pixels with the origin at the bottom left and y up.
#include <string>
#include <string_view>

#include "engine/render/Rect.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Font;
class Texture;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual std::string_view name() const = 0;
    // Size of what it draws into, in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // False for backends that make no pictures (the null one).
    virtual bool drawsPixels() const = 0;

    virtual void BeginFrame(const Color& clearColor) = 0;
    // `texture` nullptr draws the vertex colours alone. `clip`, when given, limits drawing to
    // that screen rectangle.
    virtual void DrawQuad(const Texture* texture, const QuadVertices& vertices, const Rect* clip) = 0;
    // `font` nullptr uses the default font; an invalid font draws nothing.
    virtual void DrawText(const Font* font, int pointSize, std::string_view text, const Rect& rect,
                          TextAnchor alignment, const Color& color, bool wrap, const Rect* clip) = 0;
    // Finishes the frame (and shows it, in a window).
    virtual void EndFrame() = 0;

    // The last finished frame's pixels into `out` (resized to the output; rows bottom-up). False
    // when this backend has no pixels.
    virtual bool ReadPixels(Texture& out) = 0;
    // The last finished frame as a PNG file. False (and logged) when there is nothing to save or
    // the file cannot be written.
    bool SaveScreenshot(const std::string& path);
};

}  // namespace engine
