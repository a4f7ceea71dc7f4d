#include "engine/render/TrailRenderer.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderList.h"

namespace engine {

void TrailRenderer::Simulate(float) {
    _now = Engine::Current().time();
    const double oldest = _now - static_cast<double>(std::max(time, 0.0f));
    size_t dead = 0;
    while (dead < _points.size() && _points[dead].birth < oldest) ++dead;
    if (dead) _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(dead));
    if (!emitting) return;
    const Vector3 p = transform().position();
    if (_points.empty() || glm::distance(p, _points.back().position) >= minVertexDistance) {
        if (_points.capacity() == _points.size()) _points.reserve(std::max<size_t>(64, _points.size() * 2));
        _points.push_back({p, _now});
    }
}

Bounds TrailRenderer::bounds() const {
    Bounds b(transform().position(), Vector3(0));
    for (const Point& p : _points) b.Encapsulate(p.position);
    const float w = std::max(startWidth, endWidth) * 0.5f;
    b.extents += Vector3(w, w, 0);
    return b;
}

void TrailRenderer::Draw(RenderList& list, const RenderKey& key) const {
    const size_t n = _points.size();
    if (n == 0 || time <= 0) return;
    const Color tint = materialColor();
    // Newest first: the head is the object itself while it emits.
    const bool head = emitting && glm::distance(transform().position(), _points.back().position) > 1e-5f;
    const size_t count = n + (head ? 1 : 0);
    if (count < 2) return;
    auto at = [&](size_t i, Vector3& pos, float& t) {  // i = 0 is the newest
        if (head && i == 0) {
            pos = transform().position();
            t = 0;
            return;
        }
        const Point& p = _points[n - 1 - (i - (head ? 1 : 0))];
        pos = p.position;
        t = std::clamp(static_cast<float>((_now - p.birth) / time), 0.0f, 1.0f);
    };
    Vector3 a, b;
    float ta, tb;
    at(0, a, ta);
    for (size_t i = 1; i < count; ++i, a = b, ta = tb) {
        at(i, b, tb);
        Vector2 d(b.x - a.x, b.y - a.y);
        const float len = glm::length(d);
        if (len < 1e-6f) continue;
        const Vector2 normal = Vector2(-d.y, d.x) / len;
        const float wa = LerpUnclamped(startWidth, endWidth, ta) * 0.5f;
        const float wb = LerpUnclamped(startWidth, endWidth, tb) * 0.5f;
        const Vector3 na(normal * wa, 0), nb(normal * wb, 0);
        const Vector3 corners[4] = {a - na, b - nb, b + nb, a + na};
        static constexpr Vector2 UVS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const Color ca = Color::Lerp(startColor, endColor, ta) * tint,
                    cb = Color::Lerp(startColor, endColor, tb) * tint;
        const Color colors[4] = {ca, cb, cb, ca};
        list.AddWorldQuad(key, nullptr, corners, UVS, colors);
    }
}

DF_REFLECT(TrailRenderer, "TrailRenderer") {
    type.Base<Renderer>();
    type.Field("time", &TrailRenderer::time);
    type.Field("startWidth", &TrailRenderer::startWidth);
    type.Field("endWidth", &TrailRenderer::endWidth);
    type.Field("startColor", &TrailRenderer::startColor);
    type.Field("endColor", &TrailRenderer::endColor);
    type.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    type.Field("emitting", &TrailRenderer::emitting);
}

}  // namespace engine
