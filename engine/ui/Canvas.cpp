/*
 * Lays out a tree of RectTransforms and keeps a flat, back-to-front list of its graphics for
 * drawing and pointer hits. Layout works out the scale, fits an overlay's rectangle and Transform
 * to the screen, then lets Walk place the children and fill the list. A change counter shared with
 * the transforms, plus the remembered mode, scale and size, lets RefreshIfChanged skip a walk that
 * would give the same result. An overlay's point mappings use the stored scale, so they match the
 * last layout.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

// Sets `_canvas` on the RectTransform, the link by which a walk from a canvas above recognises
// this one.
RectTransform& Canvas::rectTransform() {
    if (!_rect) {
        RectTransform* rt = RectTransform::Of(gameObject());
        if (!rt) rt = gameObject().AddComponent<RectTransform>();
        rt->_canvas = this;
        _rect = rt;
    }
    return *_rect;
}

// Outdates the root answers cached by other canvases, since this one may now stand above them.
Canvas::Canvas() { ++s_canvasChanges; }

bool Canvas::isRootCanvas() const {
    // The answer changes only with a new parent somewhere above or a canvas made or destroyed.
    const uint64_t hierarchy = Transform::HierarchyChanges();
    if (_rootKnown && _rootAtHierarchy == hierarchy && _rootAtCanvases == s_canvasChanges) return _root;
    _root = true;
    for (const Transform* t = transform().parent(); t && _root; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) _root = false;
    _rootKnown = true;
    _rootAtHierarchy = hierarchy;
    _rootAtCanvases = s_canvasChanges;
    return _root;
}

float Canvas::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    if (renderMode != RenderMode::ScreenSpaceOverlay) return 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float sw = static_cast<float>(screenWidth), sh = static_cast<float>(screenHeight);
    // The cache's initial zeros cannot match, as a reference size of 0 has already returned.
    if (_scaleFor[0] == sw && _scaleFor[1] == sh && _scaleFor[2] == referenceResolution.x &&
        _scaleFor[3] == referenceResolution.y && _scaleForMatch == matchWidthOrHeight)
        return _scaleComputed;
    const float w = sw / referenceResolution.x;
    const float h = sh / referenceResolution.y;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms weighs ratios evenly: with w = 2, h = 0.5 and m = 0.5 the result is
    // 2^(0.5 - 0.5) = 1, where a plain average would give 1.25.
    _scaleComputed = std::exp2(std::log2(w) * (1.0f - m) + std::log2(h) * m);
    _scaleFor[0] = sw;
    _scaleFor[1] = sh;
    _scaleFor[2] = referenceResolution.x;
    _scaleFor[3] = referenceResolution.y;
    _scaleForMatch = matchWidthOrHeight;
    return _scaleComputed;
}

Matrix4x4 Canvas::canvasToWorldMatrix() const {
    const Vector2 origin = const_cast<Canvas*>(this)->rectTransform().rect().min();
    return transform().localToWorldMatrix() * glm::translate(Matrix4x4(1.0f), Vector3(origin, 0.0f));
}

Vector2 Canvas::CanvasToScreen(const Vector2& p) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return p * _scale;
    const Camera* cam = Camera::main();
    if (!cam) return p;
    const Vector4 world = canvasToWorldMatrix() * Vector4(p, 0.0f, 1.0f);
    const Vector3 s = cam->WorldToScreenPoint(Vector3(world));
    return {s.x, s.y};
}

bool Canvas::ScreenToCanvas(const Vector2& screen, Vector2& p) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        if (_scale <= 0) return false;
        p = screen / _scale;
        return true;
    }
    const Camera* cam = Camera::main();
    if (!cam) return false;
    // The ray through the pixel meets the canvas's plane.
    const Vector3 a = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    const Vector3 dir = cam->ScreenToWorldPoint({screen.x, screen.y, 1.0f}) - a;
    const Matrix4x4 m = canvasToWorldMatrix();
    const Vector3 origin(m[3]);
    const Vector3 normal = glm::cross(Vector3(m[0]), Vector3(m[1]));
    const float along = glm::dot(normal, dir);
    if (std::abs(along) < 1e-9f) return false;
    const Vector3 hit = a + dir * (glm::dot(normal, origin - a) / along);
    const Vector4 local = glm::inverse(m) * Vector4(hit, 1.0f);
    p = {local.x, local.y};
    return true;
}

void Canvas::Refresh() { Layout(true, Screen::width(), Screen::height()); }
void Canvas::RefreshIfChanged() { Layout(false, Screen::width(), Screen::height()); }

void Canvas::Layout(bool always, int screenWidth, int screenHeight) {
    RectTransform& rt = rectTransform();
    const bool root = isRootCanvas();
    // A rectangle whose driver changes, as when a canvas gains or loses a canvas above it, is laid
    // out again even if nothing else changed.
    always = always || rt._drivenBy != (root ? this : nullptr);
    rt._drivenBy = root ? this : nullptr;
    _scale = ComputeScaleFactor(screenWidth, screenHeight);
    // Taken before the overlay branch overwrites it, so that the test below notices a new screen
    // size even at an equal scale: with matchWidthOrHeight 0, a taller screen of the same width
    // changes only the size.
    const Vector2 size = rt._sizeDelta;
    if (root && renderMode == RenderMode::ScreenSpaceOverlay) {
        const float f = _scale;
        const Vector2 screen(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
        rt._anchorMin = rt._anchorMax = rt._pivot = Vector2(0.5f);
        rt._anchoredPosition = Vector2(0);
        rt._sizeDelta = f > 0 ? screen / f : screen;
        // The Transform follows, so that a UI object's world position is its place in pixels.
        Transform& t = transform();
        const Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
        const Transform* parent = t.parent();
        // Dividing by the parent's scale cancels it: under a parent scaled by 2, a factor of 0.5
        // needs a local scale of 0.25. A parent axis of zero skips the division.
        const Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
        const Vector3 scale(ps.x != 0 ? f / ps.x : f, ps.y != 0 ? f / ps.y : f,
                            ps.z != 0 ? 1.0f / ps.z : 1.0f);
        if (t.position() != centre) t.SetPosition(centre);
        if (t.rotation() != Quaternion(1, 0, 0, 0)) t.SetRotation(Quaternion(1, 0, 0, 0));
        if (t.localScale() != scale) t.SetLocalScale(scale);
        _drivesTransform = true;
    } else if (_drivesTransform) {
        // No longer an overlay (made one by default, then switched): the scale it was given
        // for the screen goes; the position is the object's own again.
        _drivesTransform = false;
        transform().SetLocalScale(Vector3(1));
    }
    if (!always && root && _walked && _walkedAtChange == *_changes && _walkedMode == renderMode &&
        _walkedScale == _scale && rt._sizeDelta == size)
        return;
    _graphics.clear();
    // A nested canvas lists nothing itself; forgetting its last walk makes it walk in full should
    // it become a root.
    if (!root) {
        // Drawn and hit as a part of the root canvas above; only the layout is brought up to date.
        _walked = false;
        rt.ApplyLayout();
        return;
    }
    // Moves the rectangle's lower-left corner to (0, 0): a 1000 x 2000 rectangle with a centred
    // pivot starts at (-500, -1000), so its points are shifted by (500, 1000).
    const Vector2 origin = rt.rect().min();
    Walk(rt, nullptr, glm::translate(Matrix4x4(1.0f), Vector3(-origin, 0.0f)), true, true);
    _walked = true;
    // Read after the walk, so that changes counted during it do not cause another.
    _walkedAtChange = *_changes;
    _walkedMode = renderMode;
    _walkedScale = _scale;
}

// Places `rt` before its children, since each child needs the finished rectangle above it; the
// root has no parent rectangle and is not placed here. Once `collect` turns false it stays false
// for the whole subtree. An object's graphics are listed before its children's, so the children
// are drawn over it.
void Canvas::Walk(RectTransform& rt, const Rect* parent, const Matrix4x4& parentToCanvas, bool collect,
                  bool root) {
    rt.transform().CountLayoutChangesIn(_changes);
    if (parent) rt.PlaceIn(*parent);
    const Rect own = rt.RectIn(parent);
    const GameObject& obj = rt.gameObject();
    collect = collect && obj.activeInHierarchy();
    if (collect && !root && rt._canvas && !rt._canvas->enabled()) collect = false;
    // Only what is collected needs its place on the canvas; a hidden subtree is only laid out.
    const Matrix4x4 toCanvas = root || !collect ? parentToCanvas : parentToCanvas * rt.localMatrix();
    if (collect)
        for (Graphic* g : rt._graphics)
            if (g->isActiveAndEnabled()) _graphics.push_back({g, toCanvas, own});
    // Inactive subtrees are laid out too, so that they are in place when shown.
    for (Transform* child : rt.transform().children())
        if (RectTransform* c = RectTransform::Of(child->gameObject()))
            Walk(*c, &own, toCanvas, collect, false);
}

void Canvas::Awake() { Refresh(); }

void Canvas::OnEnable() {
    CanvasRegistry& registry = CanvasRegistry::Current();
    // A canvas enabled again takes a new number and so goes above others of equal sorting order.
    _enableSequence = registry.NextSequence();
    registry.Add(*this);
    // Tells a canvas above to walk again, since whether this one is enabled decides if its subtree
    // is listed there.
    transform().CountLayoutChange();
    // The UI's frame phases run once a canvas exists.
    Engine::Current().Module<EventSystem>();
    Engine::Current().Module<UiRenderer>();
    Refresh();
}

void Canvas::OnDisable() {
    CanvasRegistry::Current().Remove(*this);
    transform().CountLayoutChange();
}

Canvas::~Canvas() {
    ++s_canvasChanges;
    // The RectTransform may be gone already or be linked to another canvas by now, so only links
    // to this one are cleared.
    if (RectTransform* rt = _rect.TryGet()) {
        if (rt->_drivenBy == this) rt->_drivenBy = nullptr;
        if (rt->_canvas == this) rt->_canvas = nullptr;
    }
}

DF_REFLECT(Canvas, "Canvas") {
    type.Base<Behaviour>();
    type.Field("renderMode", &Canvas::renderMode);
    type.Field("sortingOrder", &Canvas::sortingOrder);
    type.Field("referenceResolution", &Canvas::referenceResolution);
    type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace engine
