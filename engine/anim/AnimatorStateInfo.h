#pragma once
// What an animator layer is playing, as GetCurrentAnimatorStateInfo and
// GetNextAnimatorStateInfo report it.
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;      // Animator::StringToHash of the state's name; 0 for none
    float normalizedTime = 0;   // 1 per play of the clip; the whole part counts the loops done
    float length = 0;           // the clip's length in seconds at speed 1; 0 without a clip
    float speed = 1;            // the state's own speed
    float speedMultiplier = 1;  // the value of its speed parameter (1 without one)
    bool loop = false;

    bool IsName(std::string_view name) const;
};

}  // namespace engine
