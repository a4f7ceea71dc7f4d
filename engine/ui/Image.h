#pragma once
// A UI image: a sprite (or a plain colour when it has none) drawn over the rectangle. A filled
// image draws only the part `fillAmount` (0..1) of it: from the edge given by `fillOrigin`
// (Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top), or, for Radial360, as a sweep
// about the centre starting from the middle of an edge (0 bottom, 1 right, 2 top, 3 left),
// clockwise unless `fillClockwise` is false. Pointer hits use the whole rectangle.
#include <memory>
#include "engine/assets/EnumNames.h"

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic, public IFillable, public ISpriteTarget {
public:
    DF_REFLECTED(Image);

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    std::shared_ptr<Sprite> sprite() const { return _sprite; }
    std::shared_ptr<Sprite> GetSprite() const override { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) override { _sprite = std::move(sprite); }

    float fillAmount() const { return _fillAmount; }
    float GetFillAmount() const override { return _fillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount) override;

    void Populate(const Rect& rect, std::vector<UiQuad>& out) const override;
    const Texture* mainTexture() const override;

private:
    void PopulateFill(const Rect& r, std::vector<UiQuad>& out) const;
    void PopulateRadial(std::vector<UiQuad>& out, const Rect& r) const;

    std::shared_ptr<Sprite> _sprite;
    float _fillAmount = 1.0f;
};

}  // namespace engine

DF_ENUM_NAMES(engine::ImageType, {engine::ImageType::Simple, "Simple"},
              {engine::ImageType::Filled, "Filled"});
DF_ENUM_NAMES(engine::FillMethod, {engine::FillMethod::Horizontal, "Horizontal"},
              {engine::FillMethod::Vertical, "Vertical"}, {engine::FillMethod::Radial360, "Radial360"});
