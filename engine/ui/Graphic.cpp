/*
 * Ties a drawable component to the RectTransform on its object: the first rectTransform call, made
 * at the latest in Awake, adds the graphic to that component's list, from which Canvas::Walk
 * collects what to draw and hit.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

// Takes itself off the list so that no later walk meets a dead pointer; the RectTransform may have
// been destroyed first.
Graphic::~Graphic() {
    if (RectTransform* rt = _rect.TryGet()) std::erase(rt->_graphics, this);
}

RectTransform& Graphic::rectTransform() {
    if (!_rect) {
        RectTransform* rt = RectTransform::Of(gameObject());
        if (!rt) rt = gameObject().AddComponent<RectTransform>();
        rt->_graphics.push_back(this);
        // A new graphic has to be counted as a change, or an unforced refresh could keep its old
        // list.
        transform().CountLayoutChange();
        _rect = rt;
    }
    return *_rect;
}

const RectTransform& Graphic::rectTransform() const { return const_cast<Graphic*>(this)->rectTransform(); }

Canvas* Graphic::canvas() const { return rectTransform().canvas(); }

bool Graphic::Raycast(const Vector2& screen) const {
    return raycastTarget && isActiveAndEnabled() && rectTransform().ContainsScreenPoint(screen);
}

void Graphic::Populate(const Rect& rect, std::vector<UiQuad>& out) const {
    AddRect(out, rect, Rect(0, 0, 1, 1));
}

void Graphic::AddRect(std::vector<UiQuad>& out, const Rect& r, const Rect& uv) const {
    // Corners run counterclockwise from the lower left, positions and texture coordinates in the
    // same order.
    out.push_back(UiQuad{
        {Vector2(r.x, r.y), Vector2(r.xMax(), r.y), Vector2(r.xMax(), r.yMax()), Vector2(r.x, r.yMax())},
        {Vector2(uv.x, uv.y), Vector2(uv.xMax(), uv.y), Vector2(uv.xMax(), uv.yMax()),
         Vector2(uv.x, uv.yMax())}});
}

void Graphic::Awake() { rectTransform(); }
void Graphic::OnEnable() { transform().CountLayoutChange(); }
void Graphic::OnDisable() { transform().CountLayoutChange(); }

DF_REFLECT(Graphic, "Graphic") {
    type.Base<Behaviour>();
    type.Property("color", &Graphic::color, &Graphic::SetColor);
    type.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
