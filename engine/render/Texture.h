#pragma once
// An RGBA8 image with a CPU copy of its pixels that code may read and change. Backends upload
// it on first draw and again after Apply(); changing pixels without Apply() changes what
// GetPixel reads but not what is drawn.
//
// A texture loaded from a PNG keeps only the file's bytes until code first reads or changes a
// pixel, and a backend's upload decodes them without keeping a copy: most game textures are
// only ever drawn, and headless runs never decode them at all.
//
// Pixel (0, 0) is the lower-left corner: x grows to the right, y upwards, and GetPixels()
// lists rows from the bottom row up.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"  // Object, with the types its helpers name
#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
};

Color32 ToColor32(const Color& c);
Color ToColor(const Color32& c);

enum class FilterMode { Point, Bilinear };

class Texture : public Asset {
public:
    // A texture of the given size (at least 1 × 1), every pixel transparent black.
    Texture(int width, int height);

    // A PNG (or any format SDL_image reads). nullptr when the file is missing or not an image;
    // the caller reports it. A well-formed PNG is decoded on first use (see above); one whose
    // pixel data still fails to decode then logs an error and reads as transparent black.
    // Images over MAX_SIDE a side are refused before decoding, with a log line naming the file.
    static constexpr int MAX_SIDE = 8192;
    // `refused`: receives why an image too large was refused, instead of the log.
    static std::shared_ptr<Texture> LoadFromFile(const std::string& path, std::string* refused = nullptr);
    static std::shared_ptr<Texture> LoadFromMemory(const void* data, size_t size);

    FilterMode filterMode = FilterMode::Bilinear;

    int width() const { return _width; }
    int height() const { return _height; }

    // Coordinates outside the texture are clamped to its edge. Reads and changes decode a
    // loaded image first.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 c);
    // Every pixel, bottom row first. SetPixels ignores a list of the wrong length (and logs it).
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& pixels);
    const std::vector<Color32>& GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& pixels);
    // Changes size; the content becomes transparent black.
    void Resize(int width, int height);

    // Marks the pixels for upload before the next draw.
    void Apply() { ++_version; }
    // Grows by one at each Apply(); backends compare it with the version they uploaded.
    uint64_t version() const { return _version; }
    // Unique for the life of the process, so a backend's cache never mistakes a new texture for a
    // freed one at the same address.
    uint64_t id() const { return _id; }

    // Writes the pixels as a PNG file. False (and logged) when it cannot be written.
    bool SavePNG(const std::string& path) const;

    // Calls `use(rows, pitch)` once with the image as RGBA8 rows from the top row down, `pitch`
    // bytes apart (what GPU uploads take); the rows live only during the call. A loaded image
    // that code has not touched comes straight from its decoder and the texture keeps no copy;
    // otherwise the CPU copy is flipped into `scratch`.
    using RowsUse = std::function<void(const uint8_t* rows, int pitch)>;
    void VisitRowsTopDown(std::vector<uint8_t>& scratch, const RowsUse& use) const;
    // The same rows, copied into `out` (tightly packed).
    void CopyRowsTopDown(std::vector<uint8_t>& out) const;
    // False while the texture holds only its file's bytes.
    bool pixelsDecoded() const { return !_encoded; }

private:
    Texture(int width, int height, std::shared_ptr<const std::vector<uint8_t>> encoded);
    // A texture of the decoded surface (taking it), or nullptr.
    static std::shared_ptr<Texture> Decoded(SDL_Surface* loaded);
    // Fills the pixels from `rows` (RGBA8, top row first, `pitch` bytes apart).
    void FillFromRowsTopDown(const uint8_t* rows, int pitch) const;
    // Decodes the file's bytes into the pixels, once.
    void EnsurePixels() const;
    // Decodes the file's bytes and hands the rows to `use`. When they do not decode to the
    // expected size: logged, the pixels become transparent black, false.
    bool DecodeEncoded(const RowsUse& use) const;

    int _width = 1, _height = 1;
    // The CPU copy; decoded on demand while `_encoded` holds the file's bytes.
    mutable std::vector<Color32> _pixels;
    mutable std::shared_ptr<const std::vector<uint8_t>> _encoded;
    uint64_t _version = 1;
    uint64_t _id = 0;
};

}  // namespace engine
