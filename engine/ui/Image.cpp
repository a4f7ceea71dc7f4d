/*
 * Builds the quads of a sprite image, whole or partly filled. PopulateFill works in texture
 * coordinates from 0 to 1 as if the sprite were a full texture, and Populate then maps them into
 * the sprite's part of it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/assets/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN is turned into 0 first, since clamp compares and would let it through.
    _fillAmount = std::clamp(std::isnan(amount) ? 0.0f : amount, 0.0f, 1.0f);
}

void Image::Populate(const Rect& rect, std::vector<UiQuad>& out) const {
    const size_t first = out.size();
    PopulateFill(rect, out);
    if (!_sprite) return;
    // From the sprite's own [0, 1] to its rectangle in the texture.
    const Vector2 lo = _sprite->uvMin(), span = _sprite->uvMax() - _sprite->uvMin();
    // Starts at the first quad added here, leaving earlier ones in the list alone. For a sprite
    // spanning 0.25 to 0.5, a coordinate of 0.5 becomes 0.25 + 0.5 * 0.25 = 0.375.
    for (size_t i = first; i < out.size(); ++i)
        for (Vector2& uv : out[i].uv) uv = lo + uv * span;
}

const Texture* Image::mainTexture() const { return _sprite ? _sprite->texture().get() : nullptr; }

void Image::PopulateFill(const Rect& r, std::vector<UiQuad>& out) const {
    if (type == ImageType::Simple) {
        AddRect(out, r, Rect(0, 0, 1, 1));
        return;
    }
    const float f = _fillAmount;
    if (f <= 0.0f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            const float w = r.width * f;
            // Origin 1 fills from the right, any other value from the left. The texture is cut
            // along with the rectangle, not squeezed: at 0.3 of a width of 100, the last 30 units
            // show coordinates 0.7 to 1.
            if (fillOrigin == 1)
                AddRect(out, Rect(r.xMax() - w, r.y, w, r.height), Rect(1 - f, 0, f, 1));
            else
                AddRect(out, Rect(r.x, r.y, w, r.height), Rect(0, 0, f, 1));
            break;
        }
        case FillMethod::Vertical: {
            const float h = r.height * f;
            if (fillOrigin == 1)
                AddRect(out, Rect(r.x, r.yMax() - h, r.width, h), Rect(0, 1 - f, 1, f));
            else
                AddRect(out, Rect(r.x, r.y, r.width, h), Rect(0, 0, 1, f));
            break;
        }
        case FillMethod::Radial360:
            PopulateRadial(out, r);
            break;
    }
}

// The rectangle is seen as the square [-1, 1]² about its centre and cut into four quarters,
// one per 90 degrees of sweep; each quarter's filled part is the centre, the points where the
// sweep's start and end rays leave the square, and the corner between them when the sweep
// passes it.
void Image::PopulateRadial(std::vector<UiQuad>& out, const Rect& r) const {
    // Where the sweep starts: 0 bottom, 1 right, 2 top, 3 left; other values are clamped into that
    // range.
    static constexpr Vector2 ORIGINS[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const Vector2 start = ORIGINS[std::clamp(fillOrigin, 0, 3)];
    const float sign = fillClockwise ? -1.0f : 1.0f;
    auto edgePoint = [&](float degrees) {
        const float a = sign * degrees * DEG2RAD;
        const Vector2 d(start.x * std::cos(a) - start.y * std::sin(a),
                        start.x * std::sin(a) + start.y * std::cos(a));
        // Dividing by the larger component pushes the direction out to the edge of the square.
        return d / std::max(std::abs(d.x), std::abs(d.y));
    };
    const Vector2 centre = r.center(), half = r.size() * 0.5f;
    auto vertex = [&](const Vector2& n) { return std::pair{centre + n * half, (n + Vector2(1)) * 0.5f}; };
    const float end = _fillAmount * 360.0f;
    for (int k = 0; k < 4; ++k) {
        const float a0 = 90.0f * static_cast<float>(k);
        // A fill of 0.4 ends at 144 degrees: quarters 0 to 90 and 90 to 144 are emitted, and the
        // third, starting at 180, stops the loop.
        const float a1 = std::min(a0 + 90.0f, end);
        if (a1 <= a0) break;
        Vector2 n[4] = {Vector2(0), edgePoint(a0), Vector2(0), edgePoint(a1)};
        if (a1 > a0 + 45.0f) {
            n[2] = glm::round(edgePoint(a0 + 45.0f));  // exactly the corner
        } else {
            // Short of the corner the quarter is a triangle, so the end point is repeated to make
            // up four vertices.
            n[2] = n[3];
        }
        UiQuad q;
        for (int i = 0; i < 4; ++i) std::tie(q.position[i], q.uv[i]) = vertex(n[i]);
        out.push_back(q);
    }
}

DF_REFLECT(Image, "Image") {
    type.Base<Graphic>();
    type.Property("sprite", &Image::GetSprite, &Image::SetSprite);
    type.Field("type", &Image::type);
    type.Field("fillMethod", &Image::fillMethod);
    type.Field("fillOrigin", &Image::fillOrigin);
    type.Field("fillClockwise", &Image::fillClockwise);
    type.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
}

}  // namespace engine
