#pragma once
// Small interfaces through which tweens and animation clips drive what renders, without
// knowing the concrete renderer or UI class.
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class Sprite;

// Anything drawn with a tint colour (sprite renderers, UI images, texts).
class IColored {
public:
    virtual ~IColored() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& c) = 0;
};

// Anything drawn with a fill amount in [0, 1] (filled UI images).
class IFillable {
public:
    virtual ~IFillable() = default;
    virtual float GetFillAmount() const = 0;
    virtual void SetFillAmount(float amount) = 0;
};

// Anything that shows a sprite (sprite renderers, UI images).
class ISpriteTarget {
public:
    virtual ~ISpriteTarget() = default;
    virtual std::shared_ptr<Sprite> GetSprite() const = 0;
    virtual void SetSprite(std::shared_ptr<Sprite> sprite) = 0;
};

}  // namespace engine
