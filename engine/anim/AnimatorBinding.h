#pragma once
// What an animator's clips drive, found once when a controller is bound: one slot per animated
// property of one object (its transform, its IColored, its ISpriteTarget), the tracks of every
// state tied to their slots, and pose buffers sized once, so that playing allocates nothing.
//
// A pose is sampled for the state fading in (the target) and, during a cross-fade, for the state
// fading out (the source, or a frozen snapshot of the last pose when a fade was interrupted).
// Write blends them: a property keyed by only one of the two blends against its rest value (its
// value when bound); a property keyed by neither is left alone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorModule.h"
#include "engine/anim/CompiledController.h"
#include "engine/core/Graphics.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;
class Object;

class AnimatorBinding {
public:
    struct Pose {
        std::vector<Vector4> values;
        std::vector<const std::shared_ptr<Sprite>*> sprites;
        std::vector<uint8_t> keyed;
    };

    // Ties every track of `controller` to the objects under `root`. A track whose path names no
    // object, or whose object lacks the interface it needs, is skipped with a warning naming
    // `context` (the animator), the state and the path.
    void Bind(const CompiledController& controller, Transform& root, const SpriteResolver& sprites,
              const Object& context);
    void Clear();
    bool empty() const { return _slots.empty(); }
    size_t slotCount() const { return _slots.size(); }

    // Samples state `state` at normalised time `t` (wrapped when it loops, else clamped).
    void Sample(Pose& pose, int state, float t) const;
    Pose& target() { return _target; }
    Pose& source() { return _source; }
    // Freezes the last written pose as the source of a fade; snapshot() reads it back.
    void TakeSnapshot();
    const Pose& snapshot() const { return _snapshot; }

    // Writes `target`, blended from `source` by `weight` (1: all target) when `source` is given.
    void Write(const Pose& target, const Pose* source, float weight);
    // Samples `state` at `t` and writes it unblended: Sample into target() and Write without a
    // source, straight from the keys to the properties.
    void WriteState(int state, float t);
    // Samples `state` at `t` and `from` at `fromT` and writes them blended by `weight`: Sample
    // of both and Write, without the target and source buffers.
    void WriteBlend(int state, float t, int from, float fromT, float weight);

private:
    struct Slot {
        ClipProperty property;
        Transform* transform = nullptr;
        IColored* colored = nullptr;
        ISpriteTarget* spriteTarget = nullptr;
        std::shared_ptr<LifeToken> life;
        Vector4 rest{0};  // rotation: (z, x, y) Euler degrees
        Quaternion restXY{1, 0, 0, 0};  // rotation: the rest's x and y turn, under each written z
        bool flatRest = false;          // rotation: restXY is the identity, zeros all positive
        const Sprite* lastSprite = nullptr;
    };
    struct BoundTrack {
        const AnimationTrack* track;
        int slot;
        std::vector<std::shared_ptr<Sprite>> sprites;  // by sprite key
        mutable uint32_t key = 0;                      // where the last sample's keys were
    };
    struct BoundState {
        std::vector<BoundTrack> tracks;  // in slot order, the order of writing
        bool loop = true;
        bool oneTrackPerSlot = true;  // else a later track may override an earlier one
    };

    int SlotFor(Transform& object, ClipProperty property, std::string& problem);
    void ResetPose(Pose& p) const;
    // Whether `state` exists and keys each slot at most once (its tracks can be written in turn).
    inline bool OneTrackPerSlot(int state) const;
    static inline void Put(Slot& slot, const Vector4& v);
    // The sprite a sprite track shows at `at`, or nullptr when it shows none there.
    static inline const std::shared_ptr<Sprite>* SpriteAt(const BoundTrack& b, float at);

    std::vector<Slot> _slots;
    std::vector<BoundState> _states;
    Pose _target, _source, _snapshot, _last;
    // Set when the last write was WriteState's: _last is then stale, and a snapshot samples
    // this state again instead.
    int _lastState = -1;
    float _lastTime = 0;
};

}  // namespace engine
