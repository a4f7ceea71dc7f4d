#pragma once
// Draws a sprite at its object's transform, tinted by `color` × the first material's colour.
// In Simple mode the drawn size is the sprite's own; setting `size` switches to Stretched, where
// the sprite is stretched to that many world units (before the transform's scale).
#include <memory>

#include "engine/assets/EnumNames.h"
#include "engine/core/Graphics.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

enum class SpriteDrawMode { Simple, Stretched };

class SpriteRenderer : public Renderer, public IColored, public ISpriteTarget {
public:
    DF_REFLECTED(SpriteRenderer);

    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSpriteAsset(std::shared_ptr<Sprite> s) {
        _sprite = std::move(s);
        _cornersKept = false;
    }

    // World units before scale: the sprite's size in Simple mode, the set size in Stretched mode.
    Vector2 size() const;
    void SetSize(const Vector2& s);

    Bounds bounds() const override;

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    std::shared_ptr<Sprite> GetSprite() const override { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) override { SetSpriteAsset(std::move(s)); }

protected:
    bool Cull(const Bounds& view) override;
    void Draw(RenderList& list, const RenderKey& key) const override;

private:
    void Corners(Vector3 (&out)[4]) const;
    std::shared_ptr<Sprite> _sprite;
    // World corners found by Cull, drawn by Draw in the same frame, and their bounding box. Kept
    // from frame to frame while the transform's world matrix, the sprite and the size stay.
    Vector3 _corners[4];
    float _minX = 0, _maxX = 0, _minY = 0, _maxY = 0;
    bool _cornersKept = false;
    SpriteDrawMode _cornersMode = SpriteDrawMode::Simple;
    uint32_t _cornersStamp = 0;
    Vector2 _size{1.0f, 1.0f};
};

}  // namespace engine

DF_ENUM_NAMES(engine::SpriteDrawMode, {engine::SpriteDrawMode::Simple, "Simple"},
              {engine::SpriteDrawMode::Stretched, "Stretched"});
