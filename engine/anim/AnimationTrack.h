#pragma once
// One animated property of one object in a clip: which object (a path of child names from the
// animator's object, "" for the object itself), which property, and its keys over the clip's
// normalised time [0, 1]. Values between keys are interpolated linearly (sprites switch at their
// key) and held before the first and after the last key. In a file:
//
//   {"path": "Body/Arm", "property": "LocalRotation", "keys": [[0, 0], [0.5, 40], [1, 0]]}
//
// Keys by property: LocalPosition [t, x, y] or [t, x, y, z] (z 0 when left out); LocalScale
// [t, x, y] or [t, x, y, z] (z 1 when left out); LocalRotation [t, degrees about z]; Color
// [t, r, g, b], [t, r, g, b, a] or [t, "#RRGGBBAA"]; Sprite [t, "sprite resource path"].
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/FieldCodecs.h"
#include "engine/core/Math.h"

namespace engine {

enum class ClipProperty : uint8_t { LocalPosition, LocalRotation, LocalScale, Color, Sprite };

struct ClipKey {
    float time = 0;    // normalised, in [0, 1]
    Vector4 value{0};  // position/scale xyz; rotation in x (degrees); colour rgba
};

struct SpriteKey {
    float time = 0;
    std::string sprite;  // resource path of the sprite
};

struct AnimationTrack {
    std::string path;
    ClipProperty property = ClipProperty::LocalPosition;
    std::vector<ClipKey> keys;          // every property but Sprite
    std::vector<SpriteKey> spriteKeys;  // Sprite

    // The value at normalised time `t`. Allocation-free.
    Vector4 Sample(float t) const;
    // Sample(t), looking first between key `hint` and the next, and leaving `hint` at the key
    // found: a track played forward finds its keys without a search most of the time.
    Vector4 Sample(float t, uint32_t& hint) const;
    // Index of the sprite key in force at `t` (the last at or before it, else the first); -1 without keys.
    int SpriteKeyAt(float t) const;
    // Why this track cannot play (no keys, times outside [0, 1] or going back), or "".
    std::string Check() const;
};

template <>
struct FieldCodec<AnimationTrack> {
    static constexpr bool supported = true;
    static void Read(const Json& j, AnimationTrack& track, LoadContext& ctx);
    static Json Write(const AnimationTrack& track);
};

}  // namespace engine

DF_ENUM_NAMES(engine::ClipProperty, {engine::ClipProperty::LocalPosition, "LocalPosition"},
              {engine::ClipProperty::LocalRotation, "LocalRotation"},
              {engine::ClipProperty::LocalScale, "LocalScale"}, {engine::ClipProperty::Color, "Color"},
              {engine::ClipProperty::Sprite, "Sprite"});
