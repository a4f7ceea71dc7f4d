#pragma once
// A box's Box2D polygon without Box2D's general hull, for the colliders reshaped at every step.
#include <box2d/b2_polygon_shape.h>

namespace engine::detail {

// Fills `shape` with what b2PolygonShape::Set makes of the four corners of a rectangle, given in
// order around it either way, when its sides are long against the weld distance and against the
// rounding of its coordinates, and `mass` with its ComputeMass at density 1. False, with both
// untouched, for any other rectangle.
bool MakeRectangleShape(const b2Vec2* corners, b2PolygonShape& shape, b2MassData& mass);

}  // namespace engine::detail
