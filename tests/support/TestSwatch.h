#pragma once
// A test-only component that stands in for a renderer or UI image: it carries a tint colour, a
// fill amount and a sprite, so tweens and animators can be tested without the render engine.
#include <memory>

#include "engine/assets/ReflectDecl.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Graphics.h"

namespace testsupport {

class TestSwatch : public engine::Behaviour,
                   public engine::IColored,
                   public engine::IFillable,
                   public engine::ISpriteTarget {
public:
    DF_REFLECTED(TestSwatch);  // "TestSwatch", registered by the engine tests that load it

    engine::Color color = engine::Color::white();
    float fill = 1.0f;
    std::shared_ptr<engine::Sprite> sprite;
    int spriteChanges = 0;  // calls that changed the sprite

    engine::Color GetColor() const override { return color; }
    void SetColor(const engine::Color& c) override { color = c; }
    float GetFillAmount() const override { return fill; }
    void SetFillAmount(float amount) override { fill = amount; }
    std::shared_ptr<engine::Sprite> GetSprite() const override { return sprite; }
    void SetSprite(std::shared_ptr<engine::Sprite> s) override {
        if (s != sprite) ++spriteChanges;
        sprite = std::move(s);
    }
};

}  // namespace testsupport
