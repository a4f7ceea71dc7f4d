/*
 * Keeps an image in one of two states: `_encoded` holds a PNG's bytes and `_pixels` is empty, or
 * `_encoded` is null and `_pixels` holds the image, bottom row first. Loading picks the state.
 * Pixel reads and single-pixel writes go through EnsurePixels, which moves from the first state to
 * the second, while VisitRowsTopDown can serve an upload without moving. SDL surfaces run
 * top-down, so rows are flipped whenever they pass between a surface and `_pixels`. Both members
 * are mutable: even a const read may change them, so calls on one texture must not overlap across
 * threads.
 */
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <atomic>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/DataFile.h"
#include "engine/render/FileBytes.h"
#include "engine/render/PngHeader.h"

namespace engine {

namespace {
// Atomic, so textures built on different threads still get different ids; counting starts at 1.
std::atomic<uint64_t> nextTextureId{1};

// Rounds to nearest after clamping: 0.5 becomes 127.5 and is stored as 128, and 1.7 is stored as
// 255.
uint8_t ToByte(float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

// `loaded` as an RGBA32 surface (rows top-down), taking ownership; nullptr when there is none.
SDL_Surface* ToRgba(SDL_Surface* loaded) {
    if (!loaded) return nullptr;
    // A colour-keyed surface is converted even when its format already matches: conversion turns
    // the key into alpha, which a raw copy of the pixels would miss.
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_HasColorKey(loaded)) return loaded;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed whether or not the conversion worked, so the caller never releases `loaded` itself.
    SDL_FreeSurface(loaded);
    return rgba;
}

// Whether an image of that size may be decoded; else says why not, naming `what`, in `refused`
// or, without it, in the log.
bool SizeAllowed(int width, int height, const std::string& what, std::string* refused) {
    if (width <= Texture::MAX_SIDE && height <= Texture::MAX_SIDE) return true;
    const std::string why = "the image is " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels, over " + std::to_string(Texture::MAX_SIDE) + " a side; not decoded";
    if (refused)
        *refused = why;
    else
        Log::Error(what + ": " + why);
    return false;
}

// Refuses PNGs that declare too large a size (before any decoding), and other images once decoded.
bool SizeAllowed(const uint8_t* bytes, size_t size, const std::string& what, std::string* refused) {
    const auto declared = PngHeader::Declared(bytes, size);
    return !declared || SizeAllowed(declared->width, declared->height, what, refused);
}

// An SDL stream that appends what is written to `out`.
SDL_RWops* StringWriter(std::string& out) {
    // The stream keeps only a pointer to `out`, which must stay alive and in place until the
    // stream is closed.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        // Only telling where the end is: the stream only appends.
        const auto size = static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        // A zero offset from the current position or the end returns the string's length; any
        // other seek fails with -1.
        return (whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0 ? size : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of objects written here, not the number of bytes.
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        // Frees the stream object alone; the string and its content stay with the caller.
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

SDL_Surface* DecodeRgba(const void* data, size_t size) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes SDL_image close the stream, also when loading fails.
    return rw ? ToRgba(IMG_Load_RW(rw, 1)) : nullptr;
}

}  // namespace

Color32 ToColor32(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
Color ToColor(const Color32& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

Texture::Texture(int width, int height) : _id(nextTextureId++) { Resize(width, height); }

// Leaves `_pixels` empty. Either `encoded` is set and a later decode fills them, or it is null and
// the caller must fill them at once, as Decoded does.
Texture::Texture(int width, int height, std::shared_ptr<const std::vector<uint8_t>> encoded)
    : _width(width), _height(height), _encoded(std::move(encoded)), _id(nextTextureId++) {}

std::shared_ptr<Texture> Texture::Decoded(SDL_Surface* loaded) {
    SDL_Surface* rgba = ToRgba(loaded);
    if (!rgba) return nullptr;
    std::shared_ptr<Texture> tex(new Texture(std::max(1, rgba->w), std::max(1, rgba->h), nullptr));
    SDL_LockSurface(rgba);
    tex->FillFromRowsTopDown(static_cast<const uint8_t*>(rgba->pixels), rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return tex;
}

std::shared_ptr<Texture> Texture::LoadFromFile(const std::string& path, std::string* refused) {
    auto bytes = ReadFileBytes(path);
    if (!bytes || !SizeAllowed(bytes->data(), bytes->size(), path, refused)) return nullptr;
    // A readable header already gives the texture its size, so the bytes are moved in and decoding
    // waits.
    if (const auto png = PngHeader::Read(bytes->data(), bytes->size()))
        return std::shared_ptr<Texture>(new Texture(
            png->width, png->height, std::make_shared<const std::vector<uint8_t>>(std::move(*bytes))));
    // Other formats, and files that only look like PNGs, decode now (by name, for the formats
    // without a signature).
    std::shared_ptr<Texture> decoded = Decoded(IMG_Load(path.c_str()));
    // Formats that declare no size to the first check are measured here, from the decoded surface.
    if (decoded && !SizeAllowed(decoded->_width, decoded->_height, path, refused)) return nullptr;
    return decoded;
}

std::shared_ptr<Texture> Texture::LoadFromMemory(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!SizeAllowed(bytes, size, "image in memory", nullptr)) return nullptr;
    // The bytes are copied because decoding happens after this call, when the caller's buffer may
    // be gone. Other formats decode below, before returning, and need no copy.
    if (const auto png = PngHeader::Read(bytes, size))
        return std::shared_ptr<Texture>(new Texture(
            png->width, png->height, std::make_shared<const std::vector<uint8_t>>(bytes, bytes + size)));
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    return rw ? Decoded(IMG_Load_RW(rw, 1)) : nullptr;
}

void Texture::FillFromRowsTopDown(const uint8_t* rows, int pitch) const {
    const size_t w = static_cast<size_t>(_width), h = static_cast<size_t>(_height);
    _pixels.resize(w * h);
    // With h = 3, source row 0 lands in row 2 of `_pixels`. Source rows step by `pitch`, which can
    // exceed w * 4 when the surface pads its rows. The plain copy relies on Color32 being four
    // bytes in r, g, b, a order.
    for (size_t row = 0; row < h; ++row)
        std::memcpy(&_pixels[(h - 1 - row) * w], rows + row * static_cast<size_t>(pitch), w * 4);
}

// Success leaves `_encoded` in place, so the caller decides whether to drop it. Failure drops it
// and stores blank pixels, so the error is logged once and later reads don't try again.
bool Texture::DecodeEncoded(const RowsUse& use) const {
    SDL_Surface* rgba = DecodeRgba(_encoded->data(), _encoded->size());
    // The size must match because the code that takes the rows copies by `_width` and `_height`; a
    // smaller surface would be read past its end.
    if (!rgba || rgba->w != _width || rgba->h != _height) {
        Log::Error("texture " + (name.empty() ? std::string("(unnamed)") : name) +
                   ": cannot decode its image: " + (rgba ? "wrong size" : std::string(IMG_GetError())));
        if (rgba) SDL_FreeSurface(rgba);
        _encoded.reset();
        _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), Color32{});
        return false;
    }
    SDL_LockSurface(rgba);
    use(static_cast<const uint8_t*>(rgba->pixels), rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// Does nothing once `_encoded` is null. The bytes are released only after the decode that reads
// them has finished.
void Texture::EnsurePixels() const {
    if (_encoded &&
        DecodeEncoded([this](const uint8_t* rows, int pitch) { FillFromRowsTopDown(rows, pitch); }))
        _encoded.reset();
}

void Texture::VisitRowsTopDown(std::vector<uint8_t>& scratch, const RowsUse& use) const {
    // Only the upload needs these rows: the texture goes on holding just the file's bytes.
    if (_encoded && DecodeEncoded(use)) return;
    // Reached when the texture already holds pixels, or when decoding has just failed without
    // calling `use`. In the second case the blank pixels are sent, so `use` still runs exactly
    // once.
    const size_t rowBytes = static_cast<size_t>(_width) * 4, h = static_cast<size_t>(_height);
    scratch.resize(rowBytes * h);
    for (size_t row = 0; row < h; ++row)
        std::memcpy(scratch.data() + (h - 1 - row) * rowBytes, &_pixels[row * static_cast<size_t>(_width)],
                    rowBytes);
    use(scratch.data(), static_cast<int>(rowBytes));
}

void Texture::CopyRowsTopDown(std::vector<uint8_t>& out) const {
    std::vector<uint8_t> scratch;
    VisitRowsTopDown(scratch, [&](const uint8_t* rows, int pitch) {
        // Rows that sit in `scratch` are already flipped and packed, so the buffer is swapped out
        // instead of copied. Rows from the decoder belong to a surface freed right after this
        // call, so they are copied one by one, leaving out any padding.
        if (rows == scratch.data()) {
            out.swap(scratch);
            return;
        }
        const size_t rowBytes = static_cast<size_t>(_width) * 4;
        out.resize(rowBytes * static_cast<size_t>(_height));
        for (size_t row = 0; row < static_cast<size_t>(_height); ++row)
            std::memcpy(out.data() + row * rowBytes, rows + row * static_cast<size_t>(pitch), rowBytes);
    });
}

// The reference is to the live pixels, so later changes to the texture show through it.
const std::vector<Color32>& Texture::GetPixels32() const {
    EnsurePixels();
    return _pixels;
}

// Raises the version itself, so a resized texture counts as changed without Apply(). File bytes
// not yet decoded are dropped unread.
void Texture::Resize(int width, int height) {
    _encoded.reset();
    _width = std::max(1, width);
    _height = std::max(1, height);
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), Color32{});
    ++_version;
}

Color32 Texture::GetPixel32(int x, int y) const {
    EnsurePixels();
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    // On a 4 x 3 texture, (9, 1) is clamped to (3, 1) and reads index 1 * 4 + 3 = 7.
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

void Texture::SetPixel32(int x, int y, Color32 c) {
    // Decoding first gives the write a full image to land in. The version is left alone, so the
    // change is not marked for upload until Apply().
    EnsurePixels();
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = c;
}

Color Texture::GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }
void Texture::SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, ToColor32(c)); }

std::vector<Color> Texture::GetPixels() const {
    EnsurePixels();
    std::vector<Color> out;
    out.reserve(_pixels.size());
    for (const Color32& p : _pixels) out.push_back(ToColor(p));
    return out;
}

void Texture::SetPixels(const std::vector<Color>& pixels) {
    const size_t count = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    // A wrong count returns before anything changes, so an image not yet decoded stays that way.
    if (pixels.size() != count) {
        Log::Error("Texture.SetPixels: " + std::to_string(pixels.size()) + " pixels for a " +
                   std::to_string(_width) + "x" + std::to_string(_height) + " texture");
        return;
    }
    // Every pixel is about to be replaced, so the file's bytes are dropped without decoding, and
    // `_pixels`, which may still be empty, gets its size here.
    _encoded.reset();
    _pixels.resize(count);
    for (size_t i = 0; i < pixels.size(); ++i) _pixels[i] = ToColor32(pixels[i]);
}

void Texture::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != static_cast<size_t>(_width) * static_cast<size_t>(_height)) {
        Log::Error("Texture.SetPixels32: " + std::to_string(pixels.size()) + " pixels for a " +
                   std::to_string(_width) + "x" + std::to_string(_height) + " texture");
        return;
    }
    _encoded.reset();
    _pixels = pixels;
}

bool Texture::SavePNG(const std::string& path) const {
    // Saving counts as a read: a texture that held only its file's bytes keeps the decoded pixels
    // afterwards.
    EnsurePixels();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("Texture.SavePNG " + path + ": " + SDL_GetError());
        return false;
    }
    SDL_LockSurface(s);
    // Surface row 0 is the top one, so it takes row `_height` - 1 of `_pixels`.
    for (int row = 0; row < _height; ++row)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(row) * s->pitch,
                    &_pixels[static_cast<size_t>(_height - 1 - row) * static_cast<size_t>(_width)],
                    static_cast<size_t>(_width) * 4);
    SDL_UnlockSurface(s);
    // Encoded in memory, then replaced whole: a full disk leaves no cut picture behind.
    std::string png;
    SDL_RWops* out = StringWriter(png);
    // The 1 closes the stream once encoding ends; `png` keeps the finished bytes for the write
    // below.
    const bool encoded = out && IMG_SavePNG_RW(s, out, 1) == 0;
    SDL_FreeSurface(s);
    if (!encoded) {
        Log::Error("Texture.SavePNG " + path + ": " + IMG_GetError());
        return false;
    }
    // An empty string from Replace means success; anything else is the reason for the failure.
    if (const std::string error = DataFile::Replace(path, png, 0644); !error.empty()) {
        Log::Error("Texture.SavePNG " + path + ": cannot be written (" + error + ")");
        return false;
    }
    return true;
}

}  // namespace engine
