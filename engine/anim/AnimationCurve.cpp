/*
 * Builds, evaluates, checks and converts keyed curves. The constructor and AddKey both keep key
 * times strictly increasing, and Evaluate relies on that for its binary search and its division by
 * the gap between keys. Reading from JSON is stricter than building from code: keys out of order
 * are refused there instead of sorted.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // Stability keeps keys of equal time in their given order, which is what lets the loop below
    // keep the last one.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (const Keyframe& k : keys) {
        if (!_keys.empty() && _keys.back().time == k.time)
            _keys.back() = k;
        else
            _keys.push_back(k);
    }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero; the constructor then merges the two keys and v1 remains.
    const float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // The first key later than `time`; the two returns above leave a key on both sides of it. A
    // time exactly on a key makes that key `a`, with s = 0.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // An infinite slope on either side of the segment makes it a step; in the formula below it
    // would give NaN where its weight is 0.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time while s runs from 0 to 1, hence the factor dt. With flat keys
    // (0, 0) and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and the value 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != _keys.end() && it->time == key.time)
        *it = key;
    else
        it = _keys.insert(it, key);
    // An insertion moves later keys up by one, so indices returned earlier may no longer fit.
    return static_cast<int>(it - _keys.begin());
}

std::string AnimationCurve::Check(const std::vector<Keyframe>& keys) {
    if (keys.empty()) return "a curve needs at least one key";
    for (size_t i = 1; i < keys.size(); ++i) {
        // The negated test also refuses NaN times.
        if (!(keys[i].time > keys[i - 1].time))
            return "curve keys must be in increasing time order: key " + std::to_string(i) + " (time " +
                   Json(keys[i].time).dump() + ") does not come after key " + std::to_string(i - 1) +
                   " (time " + Json(keys[i - 1].time).dump() + ")";
    }
    return {};
}

void FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& curve, LoadContext&) {
    const Json* list = &j;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "keys")
                throw FieldError("unknown member \"" + it.key() + "\" of a curve (expected \"keys\")");
        if (!j.contains("keys")) throw FieldError("a curve needs \"keys\"");
        list = &j["keys"];
    }
    if (!list->is_array())
        throw FieldError(
            "expected a curve: {\"keys\": [[time, value, inTangent, outTangent], ...]} or [[time, value], "
            "...]");
    std::vector<Keyframe> keys;
    keys.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& k = (*list)[i];
        const bool shaped = k.is_array() && (k.size() == 2 || k.size() == 4) &&
                            std::all_of(k.begin(), k.end(), [](const Json& x) { return x.is_number(); });
        if (!shaped)
            throw FieldError("curve key " + std::to_string(i) +
                             ": expected [time, value] or [time, value, inTangent, outTangent]");
        Keyframe key{k[0].get<float>(), k[1].get<float>(), 0, 0};
        if (k.size() == 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        keys.push_back(key);
    }
    // Checked before construction, which would silently sort and merge the keys. A throw here
    // leaves `curve` as it was.
    if (std::string problem = AnimationCurve::Check(keys); !problem.empty()) throw FieldError(problem);
    curve = AnimationCurve(std::move(keys));
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& curve) {
    Json keys = Json::array();
    // Tangents are written even when flat, so a key read as [1, 5] is written as [1, 5, 0, 0].
    for (const Keyframe& k : curve.keys())
        keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return Json{{"keys", std::move(keys)}};
}

}  // namespace engine
