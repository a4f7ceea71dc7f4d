#pragma once
// The clocks of the current engine. Game time follows the time scale; real time does not.
#include <cstdint>

namespace engine {

struct Time {
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
};

}  // namespace engine
