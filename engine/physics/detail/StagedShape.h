#pragma once
// A shape made while a collider reshapes, before it replaces a fixture's.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

namespace engine::detail {

struct StagedShape {
    b2Shape::Type type;
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    b2MassData mass;  // at density 1, when making the shape gave it
    bool massKnown;
};

}  // namespace engine::detail
