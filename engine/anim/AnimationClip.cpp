/*
 * Checks that a clip can play and binds its three fields to their names in asset files.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/assets/Reflect.h"

namespace engine {

std::string AnimationClip::Check() const {
    // Written as a negation so that a NaN length is refused too.
    if (!(length > 0)) return "its length must be above 0 seconds";
    for (size_t i = 0; i < tracks.size(); ++i)
        if (std::string p = tracks[i].Check(); !p.empty()) return "tracks[" + std::to_string(i) + "]: " + p;
    return {};
}

DF_REFLECT(AnimationClip, "AnimationClip") {
    type.Base<DataAsset>();
    type.Field("length", &AnimationClip::length);
    type.Field("loop", &AnimationClip::loop);
    type.Field("tracks", &AnimationClip::tracks);
}

}  // namespace engine
