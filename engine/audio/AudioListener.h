#pragma once
// Where sounds are heard from: put one on the camera. Its position and rotation place every 3D
// source. The listener's volume and pause act on the whole device and belong to the engine, not
// to one listener (they hold across listener changes).
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    DF_REFLECTED(AudioListener);

    static float volume();
    static void SetVolume(float volume);  // 0..1
    static bool pause();
    static void SetPause(bool paused);

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace engine
