/*
 * Turns the recorded path of a moving object into a strip of quads. Simulate stores the engine's
 * time in _now, expires old points and then records a new one. Draw and bounds only read that
 * state, so the ages Draw uses are those of the last Simulate. New points go to the back of
 * _points, which lets expiry cut a prefix and lets Draw count down from the end.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderList.h"

namespace engine {

void TrailRenderer::Simulate(float) {
    _now = Engine::Current().time();
    // A negative time counts as 0, which keeps the cutoff from passing _now. Expiry runs before
    // Record, so a trail that has just emptied gets a fresh point in the same frame, however
    // little the object moved.
    if (!_points.empty()) DropOlderThan(_now - static_cast<double>(std::max(time, 0.0f)));
    if (emitting) Record();
}

void TrailRenderer::DropOlderThan(double oldest) {
    size_t dead = 0;
    while (dead < _points.size() && _points[dead].birth < oldest) ++dead;
    if (dead) _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(dead));
}

void TrailRenderer::Record() {
    const Vector3 p = transform().position();
    if (_points.empty() || glm::distance(p, _points.back().position) >= minVertexDistance) {
        // Capacity starts at 64 points and doubles when full.
        if (_points.capacity() == _points.size()) _points.reserve(std::max<size_t>(64, _points.size() * 2));
        _points.push_back({p, _now});
    }
}

Bounds TrailRenderer::bounds() const {
    Bounds b(transform().position(), Vector3(0));
    for (const Point& p : _points) b.Encapsulate(p.position);
    const float w = std::max(startWidth, endWidth) * 0.5f;
    // Draw offsets the edges by half the width in the XY plane, so z needs no margin.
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
        // With n = 3 and a head, i = 1 gives _points[2] and i = 3 gives _points[0]; without a
        // head, i = 0 gives _points[2].
        const Point& p = _points[n - 1 - (i - (head ? 1 : 0))];
        pos = p.position;
        t = std::clamp(static_cast<float>((_now - p.birth) / time), 0.0f, 1.0f);
    };
    auto position = [&](size_t i) {
        Vector3 p;
        float t;
        at(i, p, t);
        return p;
    };
    // Each point's side direction is across the path through its neighbours, so that segments
    // share their edges and the ribbon has no cracks at the bends.
    auto side = [&](size_t i) {
        // The two ends have one neighbour, so the point itself stands in for the missing one.
        const Vector3 d = position(std::min(i + 1, count - 1)) - position(i == 0 ? 0 : i - 1);
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Neighbours that coincide in XY give no direction; a zero side pinches the ribbon there
        // instead of dividing by zero.
        return len < 1e-6f ? Vector3(0) : Vector3(-d.y / len, d.x / len, 0);
    };
    static constexpr Vector2 UVS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Vector3 a, b;
    float ta, tb;
    at(0, a, ta);
    Vector3 sa = side(0) * (LerpUnclamped(startWidth, endWidth, ta) * 0.5f);
    for (size_t i = 1; i < count; ++i, a = b, ta = tb) {
        at(i, b, tb);
        // With time 5 and widths 1 to 0, a point aged 2.5 s has t = 0.5, width 0.5 and a side of
        // length 0.25.
        const Vector3 sb = side(i) * (LerpUnclamped(startWidth, endWidth, tb) * 0.5f);
        if (glm::distance(Vector2(a), Vector2(b)) >= 1e-6f) {
            const Vector3 corners[4] = {a - sa, b - sb, b + sb, a + sa};
            const Color ca = Color::Lerp(startColor, endColor, ta) * tint,
                        cb = Color::Lerp(startColor, endColor, tb) * tint;
            const Color colors[4] = {ca, cb, cb, ca};
            list.AddWorldQuad(key, nullptr, corners, UVS, colors);
        }
        sa = sb;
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
