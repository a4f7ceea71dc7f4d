#pragma once
// A camera shake in a hit chain: the fight camera shakes for `_duration` seconds by up to
// `_amplitude` world units, `_frequence` times a second. Always lets the chain go on.
#include "combat/Addon.h"

class CamShakeAddon : public Addon {
public:
    DF_REFLECTED(CamShakeAddon);

    bool Hit(const engine::Ref<Entity>& source, engine::Collider2D& collider, engine::Vector2 position,
             engine::Vector2 normal) override;

    // For code-built objects; templates set these as fields.
    void Set(float duration, float amplitude, float frequence) {
        _duration = duration;
        _amplitude = amplitude;
        _frequence = frequence;
    }

private:
    float _duration = 0;
    float _amplitude = 0;
    float _frequence = 0;
};
