/*
 * Turns a sprite, its size and the object's transform into one textured quad. Cull works out the
 * world corners and their box, keeping them until something that shapes them changes, and Draw
 * submits those same corners, so it relies on a Cull that returned true before it. Colour and
 * flips are applied in Draw and never invalidate the corners.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderList.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

Vector2 SpriteRenderer::size() const {
    if (drawMode == SpriteDrawMode::Stretched) return _size;
    return _sprite ? _sprite->size() : Vector2(0.0f);
}

void SpriteRenderer::SetSize(const Vector2& s) {
    _size = s;
    drawMode = SpriteDrawMode::Stretched;
    _cornersKept = false;
}

// Corners are laid out around the pivot, then transformed: size (2, 1) with pivot (0.5, 0) spans x
// from -1 to 1 and y from 0 to 1 locally. Without a sprite in Simple mode all four fall on the
// object's position.
void SpriteRenderer::Corners(Vector3 (&out)[4]) const {
    const Vector2 s = size();
    const Vector2 pivot = _sprite ? _sprite->pivot() : Vector2(0.5f);
    const float x0 = -pivot.x * s.x, y0 = -pivot.y * s.y;
    const float x1 = x0 + s.x, y1 = y0 + s.y;
    const Matrix4x4 m = transform().localToWorldMatrix();
    const Vector2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) out[i] = Vector3(m * Vector4(local[i], 0.0f, 1.0f));
}

Bounds SpriteRenderer::bounds() const {
    Vector3 c[4];
    Corners(c);
    Bounds b;
    b.SetMinMax(c[0], c[0]);
    for (const Vector3& p : c) b.Encapsulate(p);
    return b;
}

bool SpriteRenderer::Cull(const Bounds& view) {
    if (!_sprite || !_sprite->texture()) return false;
    const uint32_t stamp = transform().worldMatrixStamp();
    // drawMode is a public field that can change without a setter, so it is compared here; SetSize
    // and SetSpriteAsset clear _cornersKept instead.
    if (!_cornersKept || stamp != _cornersStamp || drawMode != _cornersMode) {
        Corners(_corners);
        float x0 = _corners[0].x, x1 = x0, y0 = _corners[0].y, y1 = y0;
        for (const Vector3& c : _corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        _minX = x0, _maxX = x1, _minY = y0, _maxY = y1;
        _cornersKept = true;
        _cornersStamp = stamp;
        _cornersMode = drawMode;
    }
    return _minX <= view.max().x && _maxX >= view.min().x && _minY <= view.max().y && _maxY >= view.min().y;
}

void SpriteRenderer::Draw(RenderList& list, const RenderKey& key) const {
    if (!_sprite || !_sprite->texture()) return;
    const Vector3(&corners)[4] = _corners;
    Vector2 a = _sprite->uvMin(), b = _sprite->uvMax();
    // Swapping texture coordinates mirrors the picture inside an unchanged quad, so the pivot and
    // bounds stay put. With u from 0.25 to 0.5, a flipped left edge samples 0.5.
    if (flipX) std::swap(a.x, b.x);
    if (flipY) std::swap(a.y, b.y);
    const Vector2 uvs[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    list.AddWorldQuad(key, _sprite->texture().get(), corners, uvs, color * materialColor());
}

DF_REFLECT(SpriteRenderer, "SpriteRenderer") {
    type.Base<Renderer>();
    type.Property("sprite", &SpriteRenderer::GetSprite, &SpriteRenderer::SetSprite);
    type.Field("color", &SpriteRenderer::color);
    type.Field("flipX", &SpriteRenderer::flipX);
    type.Field("flipY", &SpriteRenderer::flipY);
    type.Field("drawMode", &SpriteRenderer::drawMode);
    // Goes through SetSize, so applying a size also switches drawMode to Stretched.
    type.Property("size", &SpriteRenderer::size, &SpriteRenderer::SetSize);
}

}  // namespace engine
