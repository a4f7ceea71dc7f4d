#pragma once
// Draws with SDL's renderer: into a window (GPU renderer, software fallback) or, headless, into
// an offscreen surface with SDL's software renderer (no display needed). Quads go through
// SDL_RenderGeometry, texts through SDL_ttf with a cache of rendered lines. Frames are drawn
// into a target texture first, so ReadPixels reads the last finished frame even after it was
// shown.
//
// SDL's software renderer (the offscreen backend, and windows without a GPU) places texture
// coordinates 0 and 1 on the first and last texel rather than on the texture's edges, so a
// texture of very few texels looks shifted (a 2 × 2 texture shows a single texel); at sprite
// sizes the difference is under one texel. The GPU renderers map them the usual way.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextLayout.h"

struct SDL_Renderer;
struct SDL_Vertex;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Window;

class SdlRenderBackend : public RenderBackend {
public:
    // nullptr (and logged) when no renderer can be made for the window.
    static std::unique_ptr<SdlRenderBackend> CreateForWindow(Window& window);
    // An offscreen software backend of `width` × `height` pixels.
    static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int width, int height);
    ~SdlRenderBackend() override;

    std::string_view name() const override { return _name; }
    int width() const override { return _width; }
    int height() const override { return _height; }
    bool drawsPixels() const override { return true; }

    void BeginFrame(const Color& clearColor) override;
    void DrawQuad(const Texture* texture, const QuadVertices& vertices, const Rect* clip) override;
    void DrawText(const Font* font, int pointSize, std::string_view text, const Rect& rect,
                  TextAnchor alignment, const Color& color, bool wrap, const Rect* clip) override;
    void EndFrame() override;
    bool ReadPixels(Texture& out) override;

    // Rendered text lines and uploaded textures kept (for tests of the caches' bounds).
    size_t cachedTextCount() const;
    size_t cachedTextureCount() const { return _textures.size(); }

private:
    struct TextureEntry {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
        std::weak_ptr<LifeToken> life;
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    struct FontCache {
        std::weak_ptr<LifeToken> life;
        std::unordered_map<std::string, TextEntry> lines;
    };

    SdlRenderBackend();
    bool Init(SDL_Renderer* renderer, std::string name);
    void EnsureTarget();
    SDL_Texture* Upload(const Texture& texture);
    TextEntry* RenderLine(const Font& font, int pointSize, std::string_view line);
    void SetClip(const Rect* clip);
    void Purge();

    std::string _name;
    std::shared_ptr<SDL_Window> _window;  // keeps the window alive while its renderer exists
    SDL_Surface* _surface = nullptr;      // offscreen only
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _target = nullptr;
    int _width = 0, _height = 0;
    PixelRect _area;  // the window's game area, in the output's pixels
    bool _clipSet = false;
    Rect _clip;
    uint64_t _frame = 0;
    bool _hasFrame = false;
    bool _software = false;  // SDL's software renderer: big textured quads are split
    std::vector<SDL_Vertex> _gridVertices;
    std::vector<int> _gridIndices;
    std::unordered_map<uint64_t, TextureEntry> _textures;
    std::unordered_map<const Font*, FontCache> _texts;
    std::vector<uint8_t> _staging;
    std::vector<TextLine> _lines;
    std::string _key;
};

}  // namespace engine
