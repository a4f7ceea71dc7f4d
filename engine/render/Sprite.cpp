/*
 * Builds sprites from textures and derives their world size, local bounds and texture coordinates.
 * The other factories end in the four-argument Create, which enforces the limits on the rectangle
 * and scale that the later calculations rely on. A sprite may have no texture, and the methods
 * that divide by the texture's size check for that first.
 */
#include "engine/render/Sprite.h"

#include "engine/render/RenderAssets.h"
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit) {
    // The constructor is private, so std::make_shared couldn't call it.
    std::shared_ptr<Sprite> s(new Sprite());
    if (texture) {
        const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
        s->_rect = rect.Intersection(whole);
        s->name = texture->name;
    } else {
        s->_rect = rect;
    }
    s->_texture = std::move(texture);
    s->_pivot = pivot;
    // size() divides by this value, so zero and negative scales are replaced by the default.
    s->_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : DEFAULT_PIXELS_PER_UNIT;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    // The size must be read before the texture is moved into Create below.
    const Rect whole =
        texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()))
                : Rect();
    return Create(std::move(texture), whole);
}

std::shared_ptr<Sprite> Sprite::LoadFromFile(const std::string& path, float pixelsPerUnit) {
    auto texture = Texture::LoadFromFile(path);
    if (!texture) RenderAssets::ReportMissing("sprite", path);
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole path is used.
    // The stem ends at the first dot: "Sprites/Ball.idle.png" gives "Ball".
    const std::string base = path.substr(path.find_last_of('/') + 1);
    const std::string stem = base.substr(0, base.find('.'));
    if (texture) texture->name = stem;
    const Rect whole =
        texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()))
                : Rect();
    auto sprite = Create(std::move(texture), whole, {0.5f, 0.5f}, pixelsPerUnit);
    // Create takes the name from the texture, which a failed load doesn't have, so it is set here
    // for both cases.
    sprite->name = stem;
    sprite->_file = path;
    return sprite;
}

Vector2 Sprite::size() const { return _rect.size() / _pixelsPerUnit; }

Bounds Sprite::bounds() const {
    const Vector2 s = size();
    // The centre's offset from the pivot. A 2 by 1 sprite with its pivot at (0, 0) has its centre
    // at (1, 0.5).
    const Vector2 c = (Vector2(0.5f) - _pivot) * s;
    return Bounds(Vector3(c, 0), Vector3(s, 0));
}

Vector2 Sprite::uvMin() const {
    if (!_texture) return {0, 0};
    // A rectangle from x 32 to 64 in a texture 128 pixels wide runs from 0.25 here to 0.5 in
    // uvMax().
    return {_rect.x / static_cast<float>(_texture->width()),
            _rect.y / static_cast<float>(_texture->height())};
}

Vector2 Sprite::uvMax() const {
    if (!_texture) return {1, 1};
    return {_rect.xMax() / static_cast<float>(_texture->width()),
            _rect.yMax() / static_cast<float>(_texture->height())};
}

}  // namespace engine
