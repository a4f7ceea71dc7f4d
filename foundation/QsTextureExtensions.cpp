/*
 * Copies textures and sprites pixel by pixel and recolours pixels in place. Sprite duplication
 * builds on texture duplication, so the new sprite shares no pixels with its source.
 */
#include "foundation/QsTextureExtensions.h"

using engine::Color;
using engine::Texture;

std::shared_ptr<Texture> QsTextureExtensions::Duplicate(const Texture& texture) {
    auto copy = std::make_shared<Texture>(texture.width(), texture.height());
    copy->SetPixels32(texture.GetPixels32());
    copy->Apply();
    return copy;
}

std::shared_ptr<Texture> QsTextureExtensions::DuplicateReadable(const Texture& texture) { return Duplicate(texture); }

void QsTextureExtensions::ReplaceColor(Texture& texture, const Color& color, const Color& replacement) {
    std::vector<Color> pixels = texture.GetPixels();
    for (Color& p : pixels) {
        const float dr = p.r - color.r, dg = p.g - color.g, db = p.b - color.b, da = p.a - color.a;
        // The limit is a distance of 1e-5, which absorbs float rounding; one 8-bit step in a
        // channel is about 0.0039, so neighbouring shades stay.
        if (dr * dr + dg * dg + db * db + da * da < 1e-10f) p = replacement;
    }
    texture.SetPixels(pixels);
}

std::shared_ptr<engine::Sprite> QsSpriteExtensions::Duplicate(const engine::Sprite& sprite) {
    // A sprite without a texture has nothing to copy and gives null.
    if (!sprite.texture()) return nullptr;
    auto texture = QsTextureExtensions::Duplicate(*sprite.texture());
    // Keeping the pixels per unit preserves the scale; the source's own rectangle and pivot are
    // not carried over.
    return engine::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(texture->width()),
                                                        static_cast<float>(texture->height())),
                                  engine::Vector2(0.5f, 0.5f), sprite.pixelsPerUnit());
}
