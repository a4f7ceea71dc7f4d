/*
 * Loads, checks, samples and writes the keys of one animated property. FieldCodec::Read builds a
 * temporary track, runs Check on it and only then moves it into the caller's, so a load that
 * throws leaves the caller's track as it was. The samplers find keys by binary search and so rely
 * on the order that Check establishes. Sprite keys live in a vector of their own and are looked up
 * by index; the other properties share ClipKey and come out as a Vector4.
 */
#include "engine/anim/AnimationTrack.h"

#include <algorithm>

namespace engine {

namespace {

// Serves both key types, as it touches only their time, and stops at the first problem. Equal
// neighbouring times pass and make a jump: with keys at 0, 0.5, 0.5 and 1, a sample just before
// 0.5 nears the second key, and one at 0.5 gives the third.
template <class Key>
std::string CheckTimes(const std::vector<Key>& keys) {
    if (keys.empty()) return "a track needs at least one key";
    for (size_t i = 0; i < keys.size(); ++i) {
        // The range test is negated as a whole so that a NaN time, which fails both comparisons,
        // is refused too.
        if (!(keys[i].time >= 0.0f && keys[i].time <= 1.0f))
            return "key " + std::to_string(i) + ": time " + Json(keys[i].time).dump() +
                   " is outside the clip's normalised time [0, 1]";
        if (i > 0 && keys[i].time < keys[i - 1].time)
            return "key " + std::to_string(i) + ": times must not go back (" + Json(keys[i].time).dump() +
                   " after " + Json(keys[i - 1].time).dump() + ")";
    }
    return {};
}

// These texts end up in load errors, so they must change together with the shapes that ReadKey and
// Read accept.
const char* KeyShape(ClipProperty p) {
    switch (p) {
        case ClipProperty::LocalPosition:
        case ClipProperty::LocalScale:
            return "[time, x, y] or [time, x, y, z]";
        case ClipProperty::LocalRotation:
            return "[time, degrees]";
        case ClipProperty::Color:
            return "[time, r, g, b], [time, r, g, b, a] or [time, \"#RRGGBBAA\"]";
        case ClipProperty::Sprite:
            return "[time, \"sprite path\"]";
    }
    return "";
}

bool AllNumbers(const Json& k) {
    return std::all_of(k.begin(), k.end(), [](const Json& x) { return x.is_number(); });
}

// Reads one key of a non-sprite track; false when its shape does not fit the property.
bool ReadKey(const Json& k, ClipProperty p, ClipKey& out) {
    // The order of the tests matters: k[0] may be read only once k is known to be an array with an
    // element in it.
    if (!k.is_array() || k.empty() || !k[0].is_number()) return false;
    out.time = k[0].get<float>();
    // Counts the values after the time: [0.5, 3, 4] gives n = 2.
    const size_t n = k.size() - 1;
    switch (p) {
        case ClipProperty::LocalPosition:
        case ClipProperty::LocalScale: {
            if ((n != 2 && n != 3) || !AllNumbers(k)) return false;
            // A scale left without z gets 1, since 0 would flatten the object: [0, 2, 2] reads as
            // (2, 2, 1) for LocalScale but as (2, 2, 0) for LocalPosition.
            const float z = n == 3 ? k[3].get<float>() : (p == ClipProperty::LocalScale ? 1.0f : 0.0f);
            out.value = Vector4(k[1].get<float>(), k[2].get<float>(), z, 0);
            return true;
        }
        case ClipProperty::LocalRotation:
            if (n != 1 || !AllNumbers(k)) return false;
            out.value = Vector4(k[1].get<float>(), 0, 0, 0);
            return true;
        case ClipProperty::Color: {
            Color c;
            // A single value must be a hex string, so [0, 1] is refused and not taken for a grey.
            if (n == 1 && k[1].is_string()) {
                if (!ParseHexColor(k[1].get<std::string>(), c)) return false;
            } else if ((n == 3 || n == 4) && AllNumbers(k)) {
                c = Color(k[1].get<float>(), k[2].get<float>(), k[3].get<float>(),
                          n == 4 ? k[4].get<float>() : 1.0f);
            } else {
                return false;
            }
            out.value = Vector4(c.r, c.g, c.b, c.a);
            return true;
        }
        // Sprite keys hold a string that ClipKey has no room for; Read handles them itself.
        case ClipProperty::Sprite:
            return false;
    }
    return false;
}

}  // namespace

namespace {

// The first key after `t`, for a `t` strictly between the first key's time and the last's.
size_t KeyAfter(const std::vector<ClipKey>& keys, float t) {
    // upper_bound passes over keys whose time equals t. For times 0, 0.5, 1 and t = 0.5 the result
    // is 2, so the pair to blend is keys 1 and 2.
    return static_cast<size_t>(
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const ClipKey& k) { return x < k.time; }) -
        keys.begin());
}

[[gnu::always_inline]] inline Vector4 Between(const ClipKey& a, const ClipKey& b, float t) {
    const float span = b.time - a.time;
    // A pair found by KeyAfter has a.time <= t < b.time and thus a positive span; the test keeps
    // equal times from dividing by zero. From 0 at time 0 to 40 at time 0.5, t = 0.125 gives s =
    // 0.25 and the value 10.
    const float s = span > 0 ? (t - a.time) / span : 1.0f;
    return a.value * (1.0f - s) + b.value * s;
}

}  // namespace

Vector4 AnimationTrack::Sample(float t) const {
    if (keys.empty()) return Vector4(0);
    // Besides holding the end values, these two returns leave KeyAfter a t between the ends, so
    // both next - 1 and next index a key.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    const size_t next = KeyAfter(keys, t);
    return Between(keys[next - 1], keys[next], t);
}

Vector4 AnimationTrack::Sample(float t, uint32_t& hint) const {
    if (keys.empty()) return Vector4(0);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Keys at or before t up to `hint`, the next after it: the very pair the search finds.
    size_t i = hint;
    // The bound is tested before the hint is used as an index, so a stale hint costs only a
    // search. With times 0, 0.5, 1 and hint 0, t = 0.3 needs no search, while t = 0.7 does and
    // leaves the hint at 1.
    if (!(i + 1 < keys.size() && keys[i].time <= t && t < keys[i + 1].time)) {
        i = KeyAfter(keys, t) - 1;
        hint = static_cast<uint32_t>(i);
    }
    return Between(keys[i], keys[i + 1], t);
}

int AnimationTrack::SpriteKeyAt(float t) const {
    if (spriteKeys.empty()) return -1;
    const auto next = std::upper_bound(spriteKeys.begin(), spriteKeys.end(), t,
                                       [](float x, const SpriteKey& k) { return x < k.time; });
    // With keys at 0.2 and 0.6, t = 0.1 gives 0 because nothing precedes it, and both 0.6 and 0.9
    // give 1.
    return next == spriteKeys.begin() ? 0 : static_cast<int>(next - spriteKeys.begin()) - 1;
}

// Only the vector that `property` selects is looked at; keys in the other one go unnoticed.
std::string AnimationTrack::Check() const {
    return property == ClipProperty::Sprite ? CheckTimes(spriteKeys) : CheckTimes(keys);
}

void FieldCodec<AnimationTrack>::Read(const Json& j, AnimationTrack& track, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected a track {\"path\", \"property\", \"keys\"}");
    AnimationTrack t;
    // Unknown members are refused, not ignored, so a misspelt name is reported as such.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "path" && k != "property" && k != "keys")
            throw FieldError("unknown member \"" + k + "\" of a track (expected path, property, keys)");
    }
    if (j.contains("path")) {
        if (!j["path"].is_string()) throw FieldError("path: expected a string");
        t.path = j["path"].get<std::string>();
    }
    // The property has to be known before the keys are read: it decides their shape and which
    // vector they go into.
    if (!j.contains("property")) throw FieldError("a track needs a \"property\"");
    try {
        FieldCodec<ClipProperty>::Read(j["property"], t.property, ctx);
    } catch (const FieldError& e) {
        // Rethrown only to put the member's name in front of the message.
        throw FieldError(std::string("property: ") + e.what());
    }
    if (!j.contains("keys") || !j["keys"].is_array())
        throw FieldError("a track needs \"keys\": [[time, ...], ...]");
    const Json& keys = j["keys"];
    for (size_t i = 0; i < keys.size(); ++i) {
        const Json& k = keys[i];
        if (t.property == ClipProperty::Sprite) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_string())
                throw FieldError("keys[" + std::to_string(i) + "]: expected " + KeyShape(t.property));
            t.spriteKeys.push_back({k[0].get<float>(), k[1].get<std::string>()});
        } else {
            ClipKey key;
            if (!ReadKey(k, t.property, key))
                throw FieldError("keys[" + std::to_string(i) + "]: expected " + KeyShape(t.property));
            t.keys.push_back(key);
        }
    }
    // Order and range are checked once all keys are in, which also catches an empty "keys" array.
    if (std::string problem = t.Check(); !problem.empty()) throw FieldError("keys: " + problem);
    track = std::move(t);
}

// Writes the long form whatever was read: a scale key [0, 2, 2] comes back as [0, 2, 2, 1] and a
// hex colour as four numbers, which ReadKey accepts again.
Json FieldCodec<AnimationTrack>::Write(const AnimationTrack& track) {
    Json keys = Json::array();
    for (const SpriteKey& k : track.spriteKeys) keys.push_back(Json::array({k.time, k.sprite}));
    for (const ClipKey& k : track.keys) {
        const Vector4& v = k.value;
        switch (track.property) {
            case ClipProperty::LocalPosition:
            case ClipProperty::LocalScale:
                keys.push_back(Json::array({k.time, v.x, v.y, v.z}));
                break;
            case ClipProperty::LocalRotation:
                keys.push_back(Json::array({k.time, v.x}));
                break;
            case ClipProperty::Color:
                keys.push_back(Json::array({k.time, v.x, v.y, v.z, v.w}));
                break;
            case ClipProperty::Sprite:
                break;
        }
    }
    return Json{{"path", track.path}, {"property", EnumToString(track.property)}, {"keys", std::move(keys)}};
}

}  // namespace engine
