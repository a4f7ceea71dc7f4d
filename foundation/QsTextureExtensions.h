#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

struct QsTextureExtensions {
    // A new texture of the same size with all pixels copied.
    static std::shared_ptr<engine::Texture> Duplicate(const engine::Texture& texture);
    // Our textures always keep a readable copy of their pixels, so this is a plain duplicate.
    static std::shared_ptr<engine::Texture> DuplicateReadable(const engine::Texture& texture);
    // Pixels equal to `color` (squared RGBA distance below 1e-10) become `replacement`; the
    // pixels are written back without being uploaded (call Apply to show them).
    static void ReplaceColor(engine::Texture& texture, const engine::Color& color, const engine::Color& replacement);
};

struct QsSpriteExtensions {
    // A sprite over a duplicate of the texture, covering all of it, pivot at the centre.
    static std::shared_ptr<engine::Sprite> Duplicate(const engine::Sprite& sprite);
};
