#pragma once
// Advances every enabled animator once a frame, after the tweens, and knows how sprite tracks
// find their sprites: the renderer gives a resolver from a sprite's resource path to the sprite.
// Without one, sprite tracks are skipped with a warning when an animator binds.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

class Animator;
class Sprite;

using SpriteResolver = std::function<std::shared_ptr<Sprite>(const std::string& path)>;

class AnimatorModule final : public EngineModule {
public:
    // Sprites come from the resources folder by default.
    AnimatorModule();
    void SetSpriteResolver(SpriteResolver resolver) { _sprites = std::move(resolver); }
    const SpriteResolver& spriteResolver() const { return _sprites; }

    // Animators join while enabled; the order of joining is the order of update.
    void Register(Animator& a);
    void Unregister(Animator& a);
    size_t animatorCount() const;

    void OnAnimate() override;

private:
    std::vector<Animator*> _animators;
    SpriteResolver _sprites;
    bool _updating = false;
    bool _holes = false;
};

}  // namespace engine
