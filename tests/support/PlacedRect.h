#pragma once
// A UI rectangle placed by its lower-left corner, as UI tests and benchmarks lay out widgets.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace dropfort::test {

// A new object `name` under `parent` whose RectTransform has its anchors and pivot at the lower
// left: its corner at `position` of the parent's rectangle, `size` wide and high (reference
// units: on a canvas at the reference resolution, pixels).
engine::RectTransform& PlacedRect(engine::Transform& parent, const std::string& name,
                                  engine::Vector2 position, engine::Vector2 size);

}  // namespace dropfort::test
