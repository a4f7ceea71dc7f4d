#pragma once
// The rectangle of a UI object, placed inside its parent's rectangle by anchors, pivot and
// offsets. It lives beside the object's Transform and drives it: the Transform's local x and y
// are the pivot's place in the parent's rectangle (its z, rotation and scale stay the object's
// own, so tweens may scale and turn UI objects about their pivot).
//
// Units are canvas units (reference pixels of a screen-overlay canvas, scaled to the screen by
// the canvas). The stored values are anchorMin, anchorMax, pivot, anchoredPosition and
// sizeDelta; offsetMin and offsetMax are derived from them (changing the pivot keeps the
// anchored position, so the rectangle moves).
//
// A RectTransform without a parent RectTransform (a canvas, or a loose UI object) has no
// parent rectangle: its size is sizeDelta and it does not move its Transform.
#include <array>
#include <typeinfo>
#include <vector>

#include "engine/assets/ReflectDecl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;
class Graphic;

class RectTransform final : public Component {
public:
    DF_REFLECTED(RectTransform);

    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    // The pivot's offset from the point the anchors give it (in the parent's rectangle).
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    // The size beyond the distance between the anchors; the size itself when they coincide.
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetSizeDelta(const Vector2& v);

    // Lower-left corner relative to the lower-left anchor, and upper-right corner relative to
    // the upper-right anchor. Setting one keeps the other corner in place.
    Vector2 offsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    Vector2 offsetMax() const { return _anchoredPosition + _sizeDelta * (Vector2(1) - _pivot); }
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Gives the rectangle this size with the current anchors and parent size.
    void SetSize(const Vector2& size);

    // The rectangle in this object's own space (the pivot at the origin), before the
    // Transform's rotation and scale.
    Rect rect() const;
    // The RectTransform of an object, or nullptr (cheaper than GetComponent).
    static RectTransform* Of(const GameObject& obj);
    // The parent's RectTransform, or nullptr when this one has no parent rectangle.
    RectTransform* parentRect() const;
    // The root canvas above (or on) this object, or nullptr when it is under none.
    Canvas* canvas() const;

    // Local point (relative to the pivot) to the root canvas's space: canvas units with the
    // origin at the canvas's lower-left corner, y up. Rotation and scale of every object on the
    // way are applied. Without a canvas, the space of the topmost RectTransform above.
    Matrix4x4 localToCanvasMatrix() const;
    // Corners in canvas space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector2, 4> GetCanvasCorners() const;
    // Bounding rectangle of the corners in canvas space.
    Rect canvasRect() const;
    // Corners and bounding rectangle in screen pixels (origin at the lower left, y up).
    // Without a canvas, canvas space is taken as screen space.
    std::array<Vector2, 4> GetScreenCorners() const;
    Rect screenRect() const;
    // Whether a screen point falls inside the rectangle (rotation and scale included).
    bool ContainsScreenPoint(const Vector2& screen) const;
    // A screen point in this object's own space; false when it cannot be mapped (a zero scale,
    // a world canvas without a camera).
    bool ScreenToLocalPoint(const Vector2& screen, Vector2& local) const;

    // Places this object's Transform from the rectangle, then every RectTransform below.
    // The setters and the canvases' layout pass call it; calling it by hand is harmless.
    void ApplyLayout();

private:
    friend class Canvas;
    friend class Graphic;
    void ApplyLayout(const Rect* parent);
    Vector2 PositionIn(const Rect& parent) const;
    // The rectangle inside `parent` (none: no parent rectangle), and the Transform placed there.
    Rect RectIn(const Rect* parent) const;
    void PlaceIn(const Rect& parent);
    // The Transform's local position, rotation and scale as a matrix.
    Matrix4x4 localMatrix() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0, 0};
    Vector2 _sizeDelta{100, 100};
    // Set by a root canvas on its own object: it sizes this rectangle and places the Transform.
    Canvas* _drivenBy = nullptr;
    // The graphics and the canvas on this object, for the canvases' walk (kept by them).
    std::vector<Graphic*> _graphics;
    Canvas* _canvas = nullptr;
};

}  // namespace engine
