#pragma once
// A ribbon behind a moving object: while `emitting`, the object's position is recorded each
// frame once it has moved `minVertexDistance` from the last point; points older than `time`
// seconds (game time) disappear. Width and colour go from the start values at the object to the
// end values at the oldest point, tinted by the first material's colour.
#include <vector>

#include "engine/render/SimulatedRenderer.h"

namespace engine {

class TrailRenderer : public SimulatedRenderer {
public:
    DF_REFLECTED(TrailRenderer);
    TrailRenderer() = default;

    float time = 5.0f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    // Removes every point.
    void Clear() { _points.clear(); }
    // Recorded points (not counting the moving head).
    int positionCount() const { return static_cast<int>(_points.size()); }
    Vector3 GetPosition(int index) const { return _points.at(static_cast<size_t>(index)).position; }

    Bounds bounds() const override;

protected:
    void Simulate(float dt) override;
    void Draw(RenderList& list, const RenderKey& key) const override;

private:
    struct Point {
        Vector3 position;
        double birth;
    };
    // Most trails are idle most frames: the work of one that has points or emits is kept apart.
    void DropOlderThan(double oldest);
    void Record();

    std::vector<Point> _points;  // oldest first
    double _now = 0;
};

}  // namespace engine
