#pragma once
// Makes the colliders of its object a conveyor: bodies touching them are carried at `speed`
// metres per second along the object's local x axis (to the right for a positive speed on an
// unrotated object). Works through the contacts' tangent speed, so it needs friction.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class ConveyorSurface2D : public Behaviour {
public:
    DF_REFLECTED(ConveyorSurface2D);
    float speed = 1;

    // The world direction bodies are carried in.
    Vector2 direction() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
