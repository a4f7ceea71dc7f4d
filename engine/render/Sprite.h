#pragma once
// A rectangle of a texture drawn as a quad: `rect` in texture pixels (origin bottom left),
// `pivot` the point of the rectangle placed at the object's position (0..1 of its size), and
// `pixelsPerUnit` texture pixels per world unit. A sprite without a texture (one whose file was
// missing) draws nothing.
//
// PNG files under the resources folder load as sprites: Resources::Load<Sprite>("Sprites/Ball").
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"  // Object, with the types its helpers name
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Texture;

class Sprite : public Asset {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    // `rect` is clamped to the texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);
    // The whole texture, pivot at the centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    // A PNG file as a whole-texture sprite. A missing or undecodable file is logged once with its
    // path and gives a sprite without texture. Never nullptr.
    static std::shared_ptr<Sprite> LoadFromFile(const std::string& path,
                                                float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    const Rect& rect() const { return _rect; }
    const Vector2& pivot() const { return _pivot; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    // Size in world units (rect size / pixelsPerUnit).
    Vector2 size() const;
    // Local bounds around the pivot, in world units.
    Bounds bounds() const;
    // Texture coordinates of the rect's lower-left and upper-right corners.
    Vector2 uvMin() const;
    Vector2 uvMax() const;
    // File it came from, if any.
    const std::string& file() const { return _file; }

private:
    Sprite() = default;
    std::shared_ptr<Texture> _texture;
    Rect _rect;
    Vector2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    std::string _file;
};

}  // namespace engine
