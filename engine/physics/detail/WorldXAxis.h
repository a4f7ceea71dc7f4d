#pragma once
// A transform's world x axis without its whole world matrix, for the poses read before each step.
#include "engine/core/Math.h"

namespace engine {
class Transform;
}  // namespace engine

namespace engine::detail {

// The first column of t.localToWorldMatrix(), bit for bit: the same float operations in the same
// order, every product by a zero kept (signed zeros, infinities). The transform's own matrix is not
// kept; its parent's is read (and kept) as usual.
Vector4 WorldXAxis(const Transform& t);

}  // namespace engine::detail
