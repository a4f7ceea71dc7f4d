#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle; its radius scales with the larger of the transform's x and y scales.
class CircleCollider2D : public Collider2D {
public:
    DF_REFLECTED(CircleCollider2D);
    float radius() const { return _radius; }
    // Above 0; other values are rejected with an error when the shape is made.
    void SetRadius(float r);

protected:
    ShapeError BuildShapes(const ShapeFrame& frame) override;
    const char* ColliderTypeName() const override { return "CircleCollider2D"; }

private:
    float _radius = 0.5f;
};

}  // namespace engine
