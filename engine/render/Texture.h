#pragma once
// An RGBA8 image with a CPU copy of its pixels that code may read and change. Backends upload
// it on first draw and again after Apply(); changing pixels without Apply() changes what
// GetPixel reads but not what is drawn.
//
// Pixel (0, 0) is the lower-left corner: x grows to the right, y upwards, and GetPixels()
// lists rows from the bottom row up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"  // Object, with the types its helpers name
#include "engine/core/Math.h"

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

    // Decodes a PNG (or any format SDL_image reads). nullptr when the file is missing or not an
    // image; the caller reports it.
    static std::shared_ptr<Texture> LoadFromFile(const std::string& path);
    static std::shared_ptr<Texture> LoadFromMemory(const void* data, size_t size);

    FilterMode filterMode = FilterMode::Bilinear;

    int width() const { return _width; }
    int height() const { return _height; }

    // Coordinates outside the texture are clamped to its edge.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 c);
    // Every pixel, bottom row first. SetPixels ignores a list of the wrong length (and logs it).
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& pixels);
    const std::vector<Color32>& GetPixels32() const { return _pixels; }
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

private:
    int _width = 1, _height = 1;
    std::vector<Color32> _pixels;
    uint64_t _version = 1;
    uint64_t _id = 0;
};

}  // namespace engine
