#pragma once
// A camera shake's settings in a hit chain. The shake itself is not made; the link always lets
// the chain go on.
#include "combat/Addon.h"

class CamShakeAddon : public Addon {
public:
    DF_REFLECTED(CamShakeAddon);

    bool Hit(const engine::Ref<Entity>& source, engine::Collider2D& collider, engine::Vector2 position,
             engine::Vector2 normal) override {
        return true;
    }

private:
    float _duration = 0;
    float _amplitude = 0;
    float _frequence = 0;
};
