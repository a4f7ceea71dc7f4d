/*
 * Ties a controller's tracks to live components and writes sampled values to them. Bind gives each
 * object and property that is driven one slot, holding its rest value, and each state a list of
 * tracks sorted by slot. States with one track per slot are written straight from their tracks;
 * the others go through Pose buffers, by Sample and then Write. Both ways skip slots whose
 * component has died, and both leave TakeSnapshot what it needs: a state and time to sample again,
 * or the blended values in _last.
 */
#include "engine/anim/AnimatorBinding.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

const char* PropertyName(ClipProperty p) {
    switch (p) {
        case ClipProperty::LocalPosition:
            return "LocalPosition";
        case ClipProperty::LocalRotation:
            return "LocalRotation";
        case ClipProperty::LocalScale:
            return "LocalScale";
        case ClipProperty::Color:
            return "Color";
        case ClipProperty::Sprite:
            return "Sprite";
    }
    return "";
}

// A looping 2.3 becomes 0.3 and -0.25 becomes 0.75, while exactly 1 wraps to 0. Without looping,
// 1.7 stays at 1 and so holds the last key.
float SampleTime(float t, bool loop) {
    if (loop) return t - std::floor(t);
    return std::clamp(t, 0.0f, 1.0f);
}

// `to` weighed by `weight` against `from`; a turn goes the short way round.
[[gnu::always_inline]] inline Vector4 Blend(ClipProperty property, const Vector4& from, const Vector4& to,
                                            float weight) {
    Vector4 v = to;
    if (property == ClipProperty::LocalRotation)
        v.x = from.x + DeltaAngle(from.x, to.x) * weight;
    else
        v = from * (1.0f - weight) + to * weight;
    return v;
}

}  // namespace

// The poses point at sprites stored in the bound tracks, so they have to be emptied along with
// _states.
void AnimatorBinding::Clear() {
    _slots.clear();
    _states.clear();
    _lastState = -1;
    for (Pose* p : {&_target, &_source, &_snapshot, &_last}) *p = Pose{};
}

// Returns the index of the slot for this object and property, adding one if needed, or -1 with
// `problem` worded to follow "the object" in Bind's warning.
int AnimatorBinding::SlotFor(Transform& object, ClipProperty property, std::string& problem) {
    Slot slot;
    slot.property = property;
    GameObject& go = object.gameObject();
    switch (property) {
        case ClipProperty::LocalPosition:
        case ClipProperty::LocalRotation:
        case ClipProperty::LocalScale:
            slot.transform = &object;
            // The slot keeps a raw pointer; the life token is how later writes learn that the
            // component is gone without touching it.
            slot.life = object.lifeToken();
            break;
        case ClipProperty::Color:
            slot.colored = go.GetComponent<IColored>();
            if (!slot.colored) {
                problem = "has nothing coloured (no IColored component)";
                return -1;
            }
            // The interface pointer has no token of its own, so the cast goes across to the
            // Component behind it.
            slot.life = dynamic_cast<Component*>(slot.colored)->lifeToken();
            break;
        case ClipProperty::Sprite:
            slot.spriteTarget = go.GetComponent<ISpriteTarget>();
            if (!slot.spriteTarget) {
                problem = "shows no sprite (no ISpriteTarget component)";
                return -1;
            }
            slot.life = dynamic_cast<Component*>(slot.spriteTarget)->lifeToken();
            break;
    }
    // Tracks of different states that drive the same thing must share a slot, or blending could
    // not pair them. Pointers that the property does not use are null on both sides and compare
    // equal.
    for (size_t i = 0; i < _slots.size(); ++i) {
        const Slot& s = _slots[i];
        if (s.property == property && s.transform == slot.transform && s.colored == slot.colored &&
            s.spriteTarget == slot.spriteTarget)
            return static_cast<int>(i);
    }
    // The rest value is what the component holds at the moment of binding. It stands in for a
    // state that has no track on the slot.
    switch (property) {
        case ClipProperty::LocalPosition:
            slot.rest = Vector4(object.localPosition(), 0);
            break;
        case ClipProperty::LocalScale:
            slot.rest = Vector4(object.localScale(), 0);
            break;
        case ClipProperty::LocalRotation: {
            const Vector3 e = object.localEulerAngles();
            // The turn about z goes first, to match ClipKey, which keeps a rotation in x. The
            // turns about x and y are not animated and are folded once into restXY.
            slot.rest = Vector4(e.z, e.x, e.y, 0);
            slot.restXY = EulerXY(slot.rest.y, slot.rest.z);
            const Quaternion& q = slot.restXY;
            // Since -0.0f == 0.0f holds, the signs are tested as well: Put takes its shorter way
            // only when restXY is exactly the identity with positive zeros.
            slot.flatRest = q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && !std::signbit(q.x) &&
                            !std::signbit(q.y) && !std::signbit(q.z);
            break;
        }
        case ClipProperty::Color: {
            const Color c = slot.colored->GetColor();
            slot.rest = Vector4(c.r, c.g, c.b, c.a);
            break;
        }
        case ClipProperty::Sprite:
            break;
    }
    _slots.push_back(std::move(slot));
    return static_cast<int>(_slots.size() - 1);
}

void AnimatorBinding::Bind(const CompiledController& controller, Transform& root,
                           const SpriteResolver& sprites, const Object& context) {
    Clear();
    // Sized to the controller's list, so a state's index is the same in both; a state without a
    // clip keeps its place with no tracks.
    _states.resize(controller.states.size());
    bool warnedNoResolver = false;
    for (size_t si = 0; si < controller.states.size(); ++si) {
        const CompiledState& state = controller.states[si];
        _states[si].loop = state.loop;
        if (!state.clip) continue;
        _states[si].tracks.reserve(state.clip->tracks.size());
        for (const AnimationTrack& track : state.clip->tracks) {
            // Made only for a warning: every instance of a template binds its animator.
            auto where = [&] {
                return "Animator: state \"" + state.name + "\", track \"" + track.path + "\" " +
                       PropertyName(track.property);
            };
            Transform* object = track.path.empty() ? &root : root.Find(track.path);
            if (!object) {
                Log::Warning(where() + ": no object at that path; the track is skipped", &context);
                continue;
            }
            std::string problem;
            const int slot = SlotFor(*object, track.property, problem);
            if (slot < 0) {
                Log::Warning(where() + ": the object " + problem + "; the track is skipped", &context);
                continue;
            }
            // Keeps a pointer to the track, so the clip's track list must stay alive and in place
            // while bound. The final 0 is the key hint that Sample moves along.
            BoundTrack bound{&track, slot, {}, 0};
            if (track.property == ClipProperty::Sprite) {
                if (!sprites) {
                    // One warning per Bind is enough, as the missing loader affects every sprite
                    // track alike.
                    if (!warnedNoResolver)
                        Log::Warning(where() + ": no sprite loader is set; sprite tracks are skipped",
                                     &context);
                    warnedNoResolver = true;
                    continue;
                }
                bound.sprites.reserve(track.spriteKeys.size());
                for (const SpriteKey& k : track.spriteKeys) {
                    std::shared_ptr<Sprite> s = sprites(k.sprite);
                    if (!s) Log::Warning(where() + ": no sprite \"" + k.sprite + "\"", &context);
                    // A sprite that failed to load is still pushed, as null, because the list is
                    // indexed by the key numbers SpriteKeyAt returns.
                    bound.sprites.push_back(std::move(s));
                }
            }
            _states[si].tracks.push_back(std::move(bound));
        }
        // Stable: of two tracks of one slot the later still wins in Sample.
        std::vector<BoundTrack>& tracks = _states[si].tracks;
        // WriteBlend walks two of these lists side by side and depends on this order.
        std::stable_sort(tracks.begin(), tracks.end(),
                         [](const BoundTrack& a, const BoundTrack& b) { return a.slot < b.slot; });
        // After sorting, tracks that share a slot are neighbours: slots 0, 2, 2 clear the flag at
        // the last pair.
        for (size_t i = 1; i < tracks.size(); ++i)
            if (tracks[i].slot == tracks[i - 1].slot) _states[si].oneTrackPerSlot = false;
    }
    // Sized here once, so writing a frame only overwrites elements. The slot list must not grow
    // after this point.
    for (Pose* p : {&_target, &_source, &_snapshot, &_last}) {
        p->values.assign(_slots.size(), Vector4(0));
        p->sprites.assign(_slots.size(), nullptr);
        p->keyed.assign(_slots.size(), 0);
    }
}

// Values and sprites keep their old contents; they mean something only where `keyed` is 1.
void AnimatorBinding::ResetPose(Pose& p) const { std::fill(p.keyed.begin(), p.keyed.end(), uint8_t{0}); }

void AnimatorBinding::Sample(Pose& pose, int state, float t) const {
    ResetPose(pose);
    // A state out of range yields a pose that keys nothing.
    if (state < 0 || state >= static_cast<int>(_states.size())) return;
    const BoundState& s = _states[static_cast<size_t>(state)];
    const float at = SampleTime(t, s.loop);
    for (const BoundTrack& b : s.tracks) {
        const auto slot = static_cast<size_t>(b.slot);
        if (b.track->property == ClipProperty::Sprite) {
            const std::shared_ptr<Sprite>* chosen = SpriteAt(b, at);
            // With no sprite to show the slot is not keyed by this track, so an earlier track on
            // it, or the other state of a fade, can still supply one.
            if (!chosen) continue;
            pose.sprites[slot] = chosen;
        } else {
            // Passes the track's own hint, which is updated even though this method is const.
            pose.values[slot] = b.track->Sample(at, b.key);
        }
        pose.keyed[slot] = 1;
    }
}

void AnimatorBinding::TakeSnapshot() {
    // Sampling again gives the values written, bit for bit. A slot that died since is keyed
    // here but not in _last; Write skips dead slots before it reads either.
    if (_lastState >= 0)
        Sample(_snapshot, _lastState, _lastTime);
    else
        _snapshot = _last;  // same sizes: no allocation
}

// Sets everything but sprites; those are set by the callers, which compare with lastSprite first.
[[gnu::always_inline]] inline void AnimatorBinding::Put(Slot& slot, const Vector4& v) {
    switch (slot.property) {
        case ClipProperty::LocalPosition:
            slot.transform->SetLocalPosition(Vector3(v));
            break;
        case ClipProperty::LocalScale:
            slot.transform->SetLocalScale(Vector3(v));
            break;
        case ClipProperty::LocalRotation:
            slot.transform->SetLocalRotation(slot.flatRest ? AboutZ(v.x) : EulerAboutZ(slot.restXY, v.x));
            break;
        case ClipProperty::Color:
            slot.colored->SetColor({v.x, v.y, v.z, v.w});
            break;
        case ClipProperty::Sprite:
            break;
    }
}

// Also false for an index out of range, which sends the caller to Sample, where such a state is
// handled.
inline bool AnimatorBinding::OneTrackPerSlot(int state) const {
    return state >= 0 && state < static_cast<int>(_states.size()) &&
           _states[static_cast<size_t>(state)].oneTrackPerSlot;
}

// Returns a pointer into the bound track, so no reference count is touched. It holds until the
// tracks are cleared or bound again. Null means no key or no loaded sprite.
inline const std::shared_ptr<Sprite>* AnimatorBinding::SpriteAt(const BoundTrack& b, float at) {
    const int k = b.track->SpriteKeyAt(at);
    if (k < 0 || !b.sprites[static_cast<size_t>(k)]) return nullptr;
    return &b.sprites[static_cast<size_t>(k)];
}

void AnimatorBinding::WriteState(int state, float t) {
    // Written directly, two tracks on one slot would both reach the component; going through a
    // pose, only the winning value does.
    if (!OneTrackPerSlot(state)) {
        Sample(_target, state, t);
        Write(_target, nullptr, 1.0f);
        return;
    }
    const BoundState& s = _states[static_cast<size_t>(state)];
    const float at = SampleTime(t, s.loop);
    for (const BoundTrack& b : s.tracks) {
        Slot& slot = _slots[static_cast<size_t>(b.slot)];
        if (slot.life && !slot.life->alive) continue;
        if (slot.property == ClipProperty::Sprite) {
            const std::shared_ptr<Sprite>* chosen = SpriteAt(b, at);
            // The sprite is set only when the track's choice changes, so one put there by other
            // code stays until then.
            if (chosen && chosen->get() != slot.lastSprite) {
                slot.spriteTarget->SetSprite(*chosen);
                slot.lastSprite = chosen->get();
            }
            continue;
        }
        Put(slot, b.track->Sample(at, b.key));
    }
    // Storing the state and time is enough for a later snapshot, which spares copying every value
    // each frame.
    _lastState = state;
    _lastTime = t;
}

void AnimatorBinding::WriteBlend(int state, float t, int from, float fromT, float weight) {
    if (!OneTrackPerSlot(state) || !OneTrackPerSlot(from)) {
        Sample(_target, state, t);
        Sample(_source, from, fromT);
        Write(_target, &_source, weight);
        return;
    }
    const BoundState& to = _states[static_cast<size_t>(state)];
    const BoundState& was = _states[static_cast<size_t>(from)];
    const float at = SampleTime(t, to.loop), wasAt = SampleTime(fromT, was.loop);
    // Blended values cannot be had again from one state and time, so this sends TakeSnapshot to
    // _last, filled below.
    _lastState = -1;
    ResetPose(_last);
    // Both lists are in slot order: walked together, each slot keyed by either comes once, in
    // the order Write takes.
    auto a = to.tracks.begin(), b = was.tracks.begin();
    while (a != to.tracks.end() || b != was.tracks.end()) {
        const int i = a == to.tracks.end()    ? b->slot
                      : b == was.tracks.end() ? a->slot
                                              : std::min(a->slot, b->slot);
        // Each list moves on only if its head is slot i. With slots 0, 2 against 1, 2 the rounds
        // are 0 from the first, 1 from the second, then 2 from both.
        const BoundTrack* ta = a != to.tracks.end() && a->slot == i ? &*a++ : nullptr;
        const BoundTrack* tb = b != was.tracks.end() && b->slot == i ? &*b++ : nullptr;
        Slot& slot = _slots[static_cast<size_t>(i)];
        // Both iterators have already moved past this slot, so skipping it cannot stall the loop.
        if (slot.life && !slot.life->alive) continue;
        const auto at_i = static_cast<size_t>(i);
        if (slot.property == ClipProperty::Sprite) {
            // Sprites do not mix: the new state's sprite shows from the first step of the fade
            // whatever the weight, and the old state's only where the new one has none.
            const std::shared_ptr<Sprite>* chosen = ta ? SpriteAt(*ta, at) : nullptr;
            if (!chosen && tb) chosen = SpriteAt(*tb, wasAt);
            if (!chosen) continue;
            _last.keyed[at_i] = 1;
            _last.sprites[at_i] = chosen;
            if (chosen->get() != slot.lastSprite) {
                slot.spriteTarget->SetSprite(*chosen);
                slot.lastSprite = chosen->get();
            }
            continue;
        }
        // The side without a track counts as resting. If the old state holds 5, the rest is 1 and
        // the weight 0.25, the result is 4, and it reaches 1 when the fade ends.
        const Vector4 v = Blend(slot.property, tb ? tb->track->Sample(wasAt, tb->key) : slot.rest,
                                ta ? ta->track->Sample(at, ta->key) : slot.rest, weight);
        _last.keyed[at_i] = 1;
        _last.values[at_i] = v;
        Put(slot, v);
    }
}

// Without a source the target's values go out unchanged and `weight` is not used.
void AnimatorBinding::Write(const Pose& target, const Pose* source, float weight) {
    _lastState = -1;
    for (size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        const bool a = target.keyed[i] != 0;
        const bool b = source && source->keyed[i] != 0;
        // Cleared before the skips below, so a slot passed over this time does not bring an old
        // value into a snapshot.
        _last.keyed[i] = 0;
        if (!a && !b) continue;
        if (slot.life && !slot.life->alive) continue;
        _last.keyed[i] = 1;
        if (slot.property == ClipProperty::Sprite) {
            // When the target lacks the slot, b must be true to get this far, so `source` is not
            // null.
            const std::shared_ptr<Sprite>* chosen = a ? target.sprites[i] : source->sprites[i];
            _last.sprites[i] = chosen;
            if (chosen && chosen->get() != slot.lastSprite) {
                slot.spriteTarget->SetSprite(*chosen);
                slot.lastSprite = chosen->get();
            }
            continue;
        }
        const Vector4 to = a ? target.values[i] : slot.rest;
        const Vector4 v = source ? Blend(slot.property, b ? source->values[i] : slot.rest, to, weight) : to;
        _last.values[i] = v;
        Put(slot, v);
    }
}

}  // namespace engine
