#pragma once
// A float-to-float curve through keys with tangents, evaluated with cubic Hermite
// interpolation between neighbouring keys and held at the first and last key's value outside
// them. Curves are fields of components and data assets; in a file a curve is written
//
//   {"keys": [[time, value, inTangent, outTangent], ...]}   or   [[time, value], ...]
//
// (a key of two numbers has flat tangents; either form may mix both kinds of key). Times must
// increase from key to key, and a curve needs at least one key: anything else is a load error.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/assets/FieldCodecs.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key, value per unit of time
    float outTangent = 0;  // slope leaving the key; an infinite slope holds the value (a step)

    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time, and of keys with equal times the last stays.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    // A straight line from (t0, v0) to (t1, v1), held outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // The value at `time`; 0 for a curve without keys. Allocation-free.
    float Evaluate(float time) const;

    // Adds a key in time order, replacing a key at the same time; returns its index.
    int AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }

    // Why `keys` cannot be read as a curve (none, or times not increasing), or "" when they can.
    static std::string Check(const std::vector<Keyframe>& keys);

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> _keys;
};

template <>
struct FieldCodec<AnimationCurve> {
    static constexpr bool supported = true;
    static void Read(const Json& j, AnimationCurve& curve, LoadContext& ctx);
    static Json Write(const AnimationCurve& curve);
};

}  // namespace engine
