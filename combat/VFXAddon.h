#pragma once
// Creates a hit effect at the point of the hit, its forward axis along the normal.
#include <memory>

#include "combat/Addon.h"
#include "engine/core/GameObject.h"

class VFXAddon : public Addon {
public:
    DF_REFLECTED(VFXAddon);

    bool Hit(const engine::Ref<Entity>& source, engine::Collider2D& collider, engine::Vector2 position,
             engine::Vector2 normal) override;

    // For code-built chains; templates set it as a field.
    void SetEffect(std::shared_ptr<engine::GameObject> hitVFX) { _hitVFX = std::move(hitVFX); }

private:
    std::shared_ptr<engine::GameObject> _hitVFX;
};
