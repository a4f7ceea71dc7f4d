#pragma once
// A UI image drawn straight from a texture (no sprite), showing the part `uvRect` of it in
// texture coordinates ([0, 1], origin at the lower left). The texture is set from code (a
// texture made or changed at run time); image files load as sprites, for Image.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class RawImage : public Graphic {
public:
    DF_REFLECTED(RawImage);

    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void Populate(const Rect& rect, std::vector<UiQuad>& out) const override;
    const Texture* mainTexture() const override { return texture.get(); }
};

}  // namespace engine
