#pragma once
#include "engine/ui/RectTransform.h"

// Edges of a UI rectangle, measured inwards from the parent's edges.
struct QsUiRectExtensions {
    static void SetLeft(engine::RectTransform& rect, float left);
    static void SetRight(engine::RectTransform& rect, float right);
    static void SetTop(engine::RectTransform& rect, float top);
    static void SetBottom(engine::RectTransform& rect, float bottom);
};
