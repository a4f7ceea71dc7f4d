#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRenderer.h"

DF_ENUM_NAMES(engine::RenderMode, {engine::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
              {engine::RenderMode::WorldSpace, "WorldSpace"});

namespace engine {

RectTransform& Canvas::rectTransform() {
    if (!_rect) {
        RectTransform* rt = GetComponent<RectTransform>();
        _rect = rt ? rt : gameObject().AddComponent<RectTransform>();
    }
    return *_rect;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    if (renderMode != RenderMode::ScreenSpaceOverlay) return 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float w = static_cast<float>(Screen::width()) / referenceResolution.x;
    const float h = static_cast<float>(Screen::height()) / referenceResolution.y;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(std::log2(w) * (1.0f - m) + std::log2(h) * m);
}

Vector2 Canvas::CanvasToScreen(const Vector2& p) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return p * scaleFactor();
    return p;
}

bool Canvas::ScreenToCanvas(const Vector2& screen, Vector2& p) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        const float f = scaleFactor();
        if (f <= 0) return false;
        p = screen / f;
        return true;
    }
    p = screen;
    return true;
}

void Canvas::Refresh() {
    RectTransform& rt = rectTransform();
    const bool root = isRootCanvas();
    rt._drivenBy = root ? this : nullptr;
    if (root && renderMode == RenderMode::ScreenSpaceOverlay) {
        const float f = scaleFactor();
        const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        rt._anchorMin = rt._anchorMax = rt._pivot = Vector2(0.5f);
        rt._anchoredPosition = Vector2(0);
        rt._sizeDelta = f > 0 ? screen / f : screen;
        // The Transform follows, so that a UI object's world position is its place in pixels.
        Transform& t = transform();
        const Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
        const Transform* parent = t.parent();
        const Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
        const Vector3 scale(ps.x != 0 ? f / ps.x : f, ps.y != 0 ? f / ps.y : f,
                            ps.z != 0 ? 1.0f / ps.z : 1.0f);
        if (t.position() != centre) t.SetPosition(centre);
        if (t.rotation() != Quaternion(1, 0, 0, 0)) t.SetRotation(Quaternion(1, 0, 0, 0));
        if (t.localScale() != scale) t.SetLocalScale(scale);
    }
    rt.ApplyLayout();
}

namespace {
void Collect(const GameObject& obj, bool isRoot, std::vector<Graphic*>& out) {
    if (!obj.activeInHierarchy()) return;
    for (const auto& c : obj.components()) {
        if (!isRoot)
            if (auto* nested = dynamic_cast<const Canvas*>(c.get()); nested && !nested->enabled()) return;
    }
    for (const auto& c : obj.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) out.push_back(g);
    for (const Transform* child : obj.transform().children()) {
        const GameObject& o = child->gameObject();
        if (o.GetComponent<RectTransform>()) Collect(o, false, out);
    }
}
}  // namespace

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const { Collect(gameObject(), true, out); }

void Canvas::Awake() { Refresh(); }

void Canvas::OnEnable() {
    CanvasRegistry& registry = CanvasRegistry::Current();
    _enableSequence = registry.NextSequence();
    registry.Add(*this);
    // The UI's frame phases run once a canvas exists.
    Engine::Current().Module<EventSystem>();
    Engine::Current().Module<UiRenderer>();
    Refresh();
}

void Canvas::OnDisable() { CanvasRegistry::Current().Remove(*this); }

void Canvas::OnDestroy() {
    if (RectTransform* rt = _rect.TryGet(); rt && rt->_drivenBy == this) rt->_drivenBy = nullptr;
}

DF_REFLECT(Canvas, "Canvas") {
    type.Base<Behaviour>();
    type.Field("renderMode", &Canvas::renderMode);
    type.Field("sortingOrder", &Canvas::sortingOrder);
    type.Field("referenceResolution", &Canvas::referenceResolution);
    type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace engine
