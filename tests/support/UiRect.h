#pragma once
// UI rectangles for tests and benchmarks: placing one by its lower-left corner, and where a UI
// object stands on screen.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {
class Component;
class RectTransform;
class Transform;
}  // namespace engine

namespace dropfort::test {

// A new object `name` under `parent` whose RectTransform has its anchors and pivot at the lower
// left: its corner at `position` of the parent's rectangle, `size` wide and high (reference
// units: on a canvas at the reference resolution, pixels).
engine::RectTransform& PlacedRect(engine::Transform& parent, const std::string& name,
                                  engine::Vector2 position, engine::Vector2 size);

// The screen rectangle of the RectTransform of `c`'s object (which must have one), in pixels.
engine::Rect ScreenRectOf(const engine::Component& c);

}  // namespace dropfort::test
