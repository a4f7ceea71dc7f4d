#pragma once
// One request to play a sound effect, filled by SoundManager::PlayEffect.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

struct SoundEffectSetup {
    // Seconds of game time before the same effect may start again under the same key.
    float delta = 0.03f;
    // Suffix of the player key: effects with different keys have players (and throttles) of
    // their own.
    std::string key = "";
    float volume = 1;
    float pitch = 1;
    // Plays as the source's looping clip instead of a one-shot.
    bool loop = false;
    // When set, the player hangs under this object, plays in 3D and dies with it.
    engine::Ref<engine::Transform> spacialParent;
    // Metres: where a spatial player falls silent.
    float spacialMaxDistance = 10;
};
