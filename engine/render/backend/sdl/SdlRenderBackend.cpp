/*
 * Turns each frame's quads and text into SDL renderer calls between BeginFrame, which prepares and
 * clears the drawing surface, and EndFrame, which shows the result. Draws fetch their SDL textures
 * from caches filled on demand: images by id and version, text lines by font, size and content.
 * Life tokens tell when an image or font is gone, and Purge frees what is stale. Input coordinates
 * run upwards while SDL's run downwards, so vertices, clips, text and pixel readback are flipped
 * here.
 */
#include "engine/render/backend/sdl/SdlRenderBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr uint64_t TEXT_KEEP_FRAMES = 120;  // a rendered line unused this long is dropped
constexpr uint64_t PURGE_EVERY = 60;
// Longest side, in pixels, of a textured quad drawn in one piece by SDL's software renderer.
constexpr float SOFTWARE_TILE = 256.0f;

// Clamping comes first because a value above 1 would wrap in the cast: 1.2 becomes 255, not 50.
// 0.5 gives 127.5, which rounds to 128.
uint8_t Byte(float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Both tests count: the token may have expired, or still be held elsewhere with `alive` cleared.
// An empty weak_ptr, as in a fresh cache entry, is dead too.
bool Alive(const std::weak_ptr<LifeToken>& w) {
    auto token = w.lock();
    return token && token->alive;
}
}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateForWindow(Window& window) {
    if (!window.isOpen()) {
        Log::Error("render: the window is not open");
        return nullptr;
    }
    SDL_Renderer* r =
        SDL_CreateRenderer(window.handle(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    std::string name = "sdl";
    if (!r) {
        r = SDL_CreateRenderer(window.handle(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        name = "sdl-software";
    }
    SDL_RendererInfo info{};
    // Asks the renderer itself what it is, since this flag decides whether DrawQuad splits large
    // textured quads.
    const bool software = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (!r) {
        Log::Error(std::string("render: no renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->_window = window.sharedHandle();
    b->_software = software;
    if (!b->Init(r, name)) return nullptr;
    return b;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height) {
    // A zero or negative size becomes one pixel, so a request for 0 × 20 yields a 1 × 20 surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("render: no offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Error(std::string("render: no software renderer: ") + SDL_GetError());
        // No backend owns the surface yet, so it is freed by hand; once assigned to _surface, the
        // destructor does it.
        SDL_FreeSurface(s);
        return nullptr;
    }
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->_surface = s;
    b->_software = true;
    if (!b->Init(r, "sdl-offscreen")) return nullptr;
    return b;
}

bool SdlRenderBackend::Init(SDL_Renderer* renderer, std::string name) {
    _renderer = renderer;
    _name = std::move(name);
    // Governs untextured quads; textured ones use the blend mode set on their own texture.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _textures.reserve(256);
    // Run here so that width() and height() are right before the first BeginFrame.
    EnsureTarget();
    return true;
}

SdlRenderBackend::SdlRenderBackend() = default;

// Order matters: SDL_DestroyRenderer also frees its remaining textures, so destroying them
// afterwards would touch freed memory. The surface must outlast the renderer drawing into it, and
// the window goes last.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, e] : _textures)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [font, cache] : _texts)
        for (auto& [k, e] : cache.lines)
            if (e.texture) SDL_DestroyTexture(e.texture);
    if (_target) SDL_DestroyTexture(_target);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _window.reset();
}

// Windows draw into a texture of the window's game area, copied into that area at the end of
// the frame (the bars around it stay black); the offscreen surface is its own target.
void SdlRenderBackend::EnsureTarget() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    if (_surface) {
        _width = w;
        _height = h;
        return;
    }
    _area = Window::GameArea(w, h);
    w = _area.width;
    h = _area.height;
    // Without a target this test fails, so a texture that could not be created is tried again next
    // frame.
    if (_target && w == _width && h == _height) return;
    if (_target) SDL_DestroyTexture(_target);
    _width = w;
    _height = h;
    _target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, std::max(1, w),
                                std::max(1, h));
    if (!_target)
        Log::Warning(std::string("render: no target texture, drawing straight to the window: ") +
                     SDL_GetError());
    // The new texture holds no finished picture, so ReadPixels refuses until the next EndFrame.
    _hasFrame = false;
}

void SdlRenderBackend::BeginFrame(const Color& clearColor) {
    ++_frame;
    // A resized window is noticed here, so the height that the flips depend on stays fixed for the
    // rest of the frame.
    EnsureTarget();
    if (_target) SDL_SetRenderTarget(_renderer, _target);
    if (!_target && !_surface) {
        // Straight to the window: the game area is the viewport (the clear still covers all).
        const SDL_Rect area{_area.x, _area.y, _area.width, _area.height};
        SDL_RenderSetViewport(_renderer, &area);
    }
    SetClip(nullptr);
    const SDL_Color c = ToSdl(clearColor);
    // Alpha is forced to 255, so the frame starts opaque whatever clearColor.a holds.
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(_renderer);
}

// Skips the SDL call when the clip is unchanged. The comparison ignores _height, so the clip must
// be dropped between frames, as BeginFrame and EndFrame do, or a resized target could keep a
// wrongly flipped rectangle.
void SdlRenderBackend::SetClip(const Rect* clip) {
    if (!clip) {
        if (_clipSet) SDL_RenderSetClipRect(_renderer, nullptr);
        _clipSet = false;
        return;
    }
    if (_clipSet && *clip == _clip) return;
    // SDL's clip rectangle is in pixels from the top left.
    const int x0 = static_cast<int>(std::floor(clip->x)), x1 = static_cast<int>(std::ceil(clip->xMax()));
    // Edges round outwards so that partly covered pixels stay visible. At height 600, a clip from
    // y 10.5 to 50.25 gives y0 = floor(549.75) = 549 and y1 = ceil(589.5) = 590, so 41 rows.
    const int y0 = static_cast<int>(std::floor(static_cast<float>(_height) - clip->yMax()));
    const int y1 = static_cast<int>(std::ceil(static_cast<float>(_height) - clip->y));
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(_renderer, &r);
    _clipSet = true;
    _clip = *clip;
}

// A changed version rewrites the pixels of the existing SDL texture, while a changed size needs a
// new one. If creation fails, the entry stays without a texture and the next draw tries again.
SDL_Texture* SdlRenderBackend::Upload(const Texture& texture) {
    TextureEntry& e = _textures[texture.id()];
    if (e.texture && e.version == texture.version() && e.width == texture.width() &&
        e.height == texture.height())
        return e.texture;
    if (e.texture && (e.width != texture.width() || e.height != texture.height())) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    if (!e.texture) {
        e.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      texture.width(), texture.height());
        if (!e.texture) return nullptr;
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        e.width = texture.width();
        e.height = texture.height();
        e.life = texture.lifeToken();
    }
    SDL_SetTextureScaleMode(
        e.texture, texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // SDL rows run top-down, ours bottom-up: a CPU copy is flipped in the staging rows, and a
    // loaded image that code never touched goes straight from its decoder.
    texture.VisitRowsTopDown(_staging, [&](const uint8_t* rows, int pitch) {
        SDL_UpdateTexture(e.texture, nullptr, rows, pitch);
    });
    e.version = texture.version();
    return e.texture;
}

void SdlRenderBackend::DrawQuad(const Texture* texture, const QuadVertices& v, const Rect* clip) {
    SDL_Texture* t = texture ? Upload(*texture) : nullptr;
    // A failed upload skips the quad; going on with a null texture would paint a plain coloured
    // shape.
    if (texture && !t) return;
    SetClip(clip);
    const float h = static_cast<float>(_height);
    auto corner = [&](const RenderVertex& in) {
        SDL_Vertex out;
        out.position = {in.position.x, h - in.position.y};
        out.color = ToSdl(in.color);
        out.tex_coord = {in.uv.x, 1.0f - in.uv.y};
        return out;
    };
    // SDL's software rasteriser loses part of a textured triangle once its sides reach about a
    // thousand pixels (a notch at a panel's corner); there, big quads go as a grid of small ones.
    const float across =
        std::max(glm::length(v[1].position - v[0].position), glm::length(v[2].position - v[3].position));
    const float up =
        std::max(glm::length(v[3].position - v[0].position), glm::length(v[2].position - v[1].position));
    // A textured quad 600 across and 200 up becomes ceil(2.34) = 3 columns by 1 row. The lower
    // limit of 1 covers sides of zero length, which would give an empty grid.
    const int columns = _software && t ? std::max(1, static_cast<int>(std::ceil(across / SOFTWARE_TILE))) : 1;
    const int rows = _software && t ? std::max(1, static_cast<int>(std::ceil(up / SOFTWARE_TILE))) : 1;
    if (columns == 1 && rows == 1) {
        const SDL_Vertex out[4] = {corner(v[0]), corner(v[1]), corner(v[2]), corner(v[3])};
        static constexpr int INDICES[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(_renderer, t, out, 4, INDICES, 6);
        return;
    }
    // Points of the grid by bilinear blend of the corners (exact for the parallelograms sprites
    // and panels make).
    auto at = [&](float s, float r) {
        auto mix = [&](const auto& a, const auto& b, const auto& c, const auto& d) {
            // s runs from v[0] to v[1] and r from v[0] to v[3]; at s = r = 0.5 each corner weighs
            // a quarter.
            return (a * (1 - s) + b * s) * (1 - r) + (d * (1 - s) + c * s) * r;
        };
        RenderVertex p;
        p.position = mix(v[0].position, v[1].position, v[2].position, v[3].position);
        p.uv = mix(v[0].uv, v[1].uv, v[2].uv, v[3].uv);
        const glm::vec4 c = mix(glm::vec4(v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a),
                                glm::vec4(v[1].color.r, v[1].color.g, v[1].color.b, v[1].color.a),
                                glm::vec4(v[2].color.r, v[2].color.g, v[2].color.b, v[2].color.a),
                                glm::vec4(v[3].color.r, v[3].color.g, v[3].color.b, v[3].color.a));
        p.color = Color{c.r, c.g, c.b, c.a};
        return corner(p);
    };
    _gridVertices.clear();
    _gridIndices.clear();
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            _gridVertices.push_back(at(static_cast<float>(c) / static_cast<float>(columns),
                                       static_cast<float>(r) / static_cast<float>(rows)));
    const int stride = columns + 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // With 3 columns stride is 4, so the first cell has a = 0, b = 1, d = 4, e = 5 and
            // makes triangles 0-1-5 and 0-5-4, cut along the same diagonal as the undivided quad.
            const int a = r * stride + c, b = a + 1, d = a + stride, e = d + 1;
            _gridIndices.insert(_gridIndices.end(), {a, b, e, a, e, d});
        }
    SDL_RenderGeometry(_renderer, t, _gridVertices.data(), static_cast<int>(_gridVertices.size()),
                       _gridIndices.data(), static_cast<int>(_gridIndices.size()));
}

// Looks a line up in its font's cache and renders it on a miss. Use the returned pointer at once:
// it dangles when Purge or a reused font address drops the entry.
SdlRenderBackend::TextEntry* SdlRenderBackend::RenderLine(const Font& font, int pointSize,
                                                          std::string_view line) {
    FontCache& cache = _texts[&font];
    if (!Alive(cache.life)) {
        // A new font at the address of a freed one: its lines are stale.
        for (auto& [k, e] : cache.lines)
            if (e.texture) SDL_DestroyTexture(e.texture);
        cache.lines.clear();
        cache.life = font.lifeToken();
    }
    // A key looks like "24|Hello". Colour is left out because lines are rendered white and tinted
    // when drawn, so one texture serves all colours.
    _key.assign(std::to_string(pointSize));
    _key.push_back('|');
    _key.append(line);
    auto it = cache.lines.find(_key);
    if (it == cache.lines.end()) {
        TextEntry e;
        TTF_Font* face = font.Face(pointSize);
        const std::string text(line);
        SDL_Surface* s =
            face ? TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
        if (s) {
            e.texture = SDL_CreateTextureFromSurface(_renderer, s);
            e.width = s->w;
            e.height = s->h;
            SDL_FreeSurface(s);
            if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        }
        // Failures are stored too, with a null texture, so a line that cannot be rendered is not
        // attempted again on each draw.
        it = cache.lines.emplace(_key, e).first;
    }
    it->second.lastUsed = _frame;
    return it->second.texture ? &it->second : nullptr;
}

void SdlRenderBackend::DrawText(const Font* font, int pointSize, std::string_view text, const Rect& rect,
                                TextAnchor alignment, const Color& color, bool wrap, const Rect* clip) {
    // Keeps the default font alive for the whole call, as `font` is only a raw pointer.
    std::shared_ptr<Font> fallback;
    if (!font) {
        fallback = Font::Default();
        font = fallback.get();
    }
    if (!font || !font->valid() || text.empty()) return;
    SetClip(clip);
    const Vector2 block = LayoutText(*font, pointSize, text, rect.width, wrap, _lines);
    const float lineHeight = font->LineHeight(pointSize);
    const int a = static_cast<int>(alignment);
    // Alignment 5, for example, gives row 1 and column 2, middle right; this relies on TextAnchor
    // being numbered row by row.
    const int row = a / 3, column = a % 3;  // row 0 upper, 1 middle, 2 lower
    float top = rect.yMax();
    if (row == 1)
        top = rect.center().y + block.y * 0.5f;
    else if (row == 2)
        top = rect.y + block.y;
    const SDL_Color c = ToSdl(color);
    const float h = static_cast<float>(_height);
    for (size_t i = 0; i < _lines.size(); ++i, top -= lineHeight) {
        const TextLine& l = _lines[i];
        // Empty lines draw nothing, but the loop header still lowers `top`, so their gap remains.
        if (l.length == 0) continue;
        TextEntry* e = RenderLine(*font, pointSize, text.substr(l.offset, l.length));
        if (!e) continue;
        float x = rect.x;
        if (column == 1)
            x = rect.center().x - static_cast<float>(e->width) * 0.5f;
        else if (column == 2)
            x = rect.xMax() - static_cast<float>(e->width);
        // Draws of the same line share this texture, so the tint is set again before each copy.
        SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(e->texture, c.a);
        const SDL_FRect dst{x, h - top, static_cast<float>(e->width), static_cast<float>(e->height)};
        SDL_RenderCopyF(_renderer, e->texture, nullptr, &dst);
    }
}

void SdlRenderBackend::EndFrame() {
    // Resets the clip while the frame's target is still bound, keeping _clipSet in step with SDL.
    SetClip(nullptr);
    if (_target) {
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        const SDL_Rect dst{_area.x, _area.y, _area.width, _area.height};
        SDL_RenderCopy(_renderer, _target, nullptr, &dst);
    }
    SDL_RenderPresent(_renderer);
    _hasFrame = true;
    if (_frame % PURGE_EVERY == 0) Purge();
}

// Images go only when their owner is dead, however long they were unused; text lines also expire
// by age.
void SdlRenderBackend::Purge() {
    std::erase_if(_textures, [](auto& kv) {
        if (Alive(kv.second.life)) return false;
        if (kv.second.texture) SDL_DestroyTexture(kv.second.texture);
        return true;
    });
    for (auto it = _texts.begin(); it != _texts.end();) {
        FontCache& cache = it->second;
        const bool fontAlive = Alive(cache.life);
        std::erase_if(cache.lines, [&](auto& kv) {
            // A line last drawn in frame 181 has age 119 at the purge in frame 300 and stays; at
            // frame 360 its age is 179 and it goes.
            if (fontAlive && _frame - kv.second.lastUsed < TEXT_KEEP_FRAMES) return false;
            if (kv.second.texture) SDL_DestroyTexture(kv.second.texture);
            return true;
        });
        // For a dead font the pass above has already destroyed each line's SDL texture, which
        // erasing the map entry alone would leak.
        it = fontAlive ? std::next(it) : _texts.erase(it);
    }
}

// Includes lines whose rendering failed, since they occupy entries as well.
size_t SdlRenderBackend::cachedTextCount() const {
    size_t n = 0;
    for (const auto& [f, cache] : _texts) n += cache.lines.size();
    return n;
}

// Call it outside a BeginFrame/EndFrame pair: with a window target it ends by unbinding that
// target, so later draws of an open frame would miss it. `out` is resized before the read, so even
// a failed read can change it.
bool SdlRenderBackend::ReadPixels(Texture& out) {
    if (!_hasFrame) return false;
    if (_target) SDL_SetRenderTarget(_renderer, _target);
    out.Resize(_width, _height);
    const size_t rowBytes = static_cast<size_t>(_width) * 4;
    _staging.resize(rowBytes * static_cast<size_t>(_height));
    const bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, _staging.data(),
                                         static_cast<int>(rowBytes)) == 0;
    if (_target) SDL_SetRenderTarget(_renderer, nullptr);
    if (!ok) {
        Log::Error(std::string("render: cannot read pixels: ") + SDL_GetError());
        return false;
    }
    std::vector<Color32> px(static_cast<size_t>(_width) * static_cast<size_t>(_height));
    // Reverses the row order: with a height of 4, SDL's top row 0 lands in row 3.
    for (int row = 0; row < _height; ++row)
        std::memcpy(&px[static_cast<size_t>(_height - 1 - row) * static_cast<size_t>(_width)],
                    &_staging[static_cast<size_t>(row) * rowBytes], rowBytes);
    out.SetPixels32(px);
    out.Apply();
    return true;
}

}  // namespace engine
