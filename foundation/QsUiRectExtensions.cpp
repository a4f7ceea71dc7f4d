/*
 * Writes one edge at a time into the rectangle's offsets and keeps the other axis as read; right
 * and top are negated, so SetRight(10) stores -10 in offsetMax.x.
 */
#include "foundation/QsUiRectExtensions.h"

using engine::RectTransform;
using engine::Vector2;

void QsUiRectExtensions::SetLeft(RectTransform& rect, float left) {
    rect.SetOffsetMin(Vector2(left, rect.offsetMin().y));
}
void QsUiRectExtensions::SetRight(RectTransform& rect, float right) {
    rect.SetOffsetMax(Vector2(-right, rect.offsetMax().y));
}
void QsUiRectExtensions::SetTop(RectTransform& rect, float top) {
    rect.SetOffsetMax(Vector2(rect.offsetMax().x, -top));
}
void QsUiRectExtensions::SetBottom(RectTransform& rect, float bottom) {
    rect.SetOffsetMin(Vector2(rect.offsetMin().x, bottom));
}
