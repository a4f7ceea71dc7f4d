#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <atomic>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::atomic<uint64_t> nextTextureId{1};

uint8_t ToByte(float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

// Copies an SDL surface (rows top-down) into a texture (rows bottom-up).
std::shared_ptr<Texture> FromSurface(SDL_Surface* loaded) {
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    auto tex = std::make_shared<Texture>(rgba->w, rgba->h);
    std::vector<Color32> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch;
        std::memcpy(&pixels[static_cast<size_t>(rgba->h - 1 - row) * static_cast<size_t>(rgba->w)], src,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    tex->SetPixels32(pixels);
    return tex;
}
}  // namespace

Color32 ToColor32(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
Color ToColor(const Color32& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

Texture::Texture(int width, int height) : _id(nextTextureId++) { Resize(width, height); }

std::shared_ptr<Texture> Texture::LoadFromFile(const std::string& path) {
    return FromSurface(IMG_Load(path.c_str()));
}

std::shared_ptr<Texture> Texture::LoadFromMemory(const void* data, size_t size) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    return rw ? FromSurface(IMG_Load_RW(rw, 1)) : nullptr;
}

void Texture::Resize(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), Color32{});
    ++_version;
}

Color32 Texture::GetPixel32(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

void Texture::SetPixel32(int x, int y, Color32 c) {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = c;
}

Color Texture::GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }
void Texture::SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, ToColor32(c)); }

std::vector<Color> Texture::GetPixels() const {
    std::vector<Color> out;
    out.reserve(_pixels.size());
    for (const Color32& p : _pixels) out.push_back(ToColor(p));
    return out;
}

void Texture::SetPixels(const std::vector<Color>& pixels) {
    if (pixels.size() != _pixels.size()) {
        Log::Error("Texture.SetPixels: " + std::to_string(pixels.size()) + " pixels for a " +
                   std::to_string(_width) + "x" + std::to_string(_height) + " texture");
        return;
    }
    for (size_t i = 0; i < pixels.size(); ++i) _pixels[i] = ToColor32(pixels[i]);
}

void Texture::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != _pixels.size()) {
        Log::Error("Texture.SetPixels32: " + std::to_string(pixels.size()) + " pixels for a " +
                   std::to_string(_width) + "x" + std::to_string(_height) + " texture");
        return;
    }
    _pixels = pixels;
}

bool Texture::SavePNG(const std::string& path) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("Texture.SavePNG " + path + ": " + SDL_GetError());
        return false;
    }
    SDL_LockSurface(s);
    for (int row = 0; row < _height; ++row)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(row) * s->pitch,
                    &_pixels[static_cast<size_t>(_height - 1 - row) * static_cast<size_t>(_width)],
                    static_cast<size_t>(_width) * 4);
    SDL_UnlockSurface(s);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("Texture.SavePNG " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
