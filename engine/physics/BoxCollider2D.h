#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    DF_REFLECTED(BoxCollider2D);
    Vector2 size() const { return _size; }
    // Both sides above 0; other values are rejected with an error when the shape is made.
    void SetSize(Vector2 s);

protected:
    ShapeError BuildShapes(const ShapeFrame& frame) override;
    const char* ColliderTypeName() const override { return "BoxCollider2D"; }

private:
    Vector2 _size{1, 1};
};

}  // namespace engine
