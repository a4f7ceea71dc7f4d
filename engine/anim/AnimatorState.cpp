/*
 * Registers the fields of an animator state under the key names by which its data is read.
 */
#include "engine/anim/AnimatorState.h"

#include "engine/assets/Reflect.h"

namespace engine {

DF_REFLECT(AnimatorState, "AnimatorState") {
    type.Field("name", &AnimatorState::name);
    type.Field("clip", &AnimatorState::clip);
    type.Field("speed", &AnimatorState::speed);
    type.Field("speedParameter", &AnimatorState::speedParameter);
    type.Field("loop", &AnimatorState::loop);
}

}  // namespace engine
