#pragma once
// Destroys its own object `_lifeTime` seconds (game time) after creation.
#include "engine/core/Behaviour.h"

class Lifetime : public engine::Behaviour {
public:
    DF_REFLECTED(Lifetime);

    float lifeTime() const { return _lifeTime; }
    // Before creation only (code-built objects); templates set it as a field.
    void SetLifeTime(float seconds) { _lifeTime = seconds; }

protected:
    void Awake() override;

private:
    float _lifeTime = 0;
};
