#pragma once
// The sound service: effects and one music track. This class holds, for now, what the ads
// manager needs: the music pauses while a full-screen advertisement shows and resumes when it
// closes. The music source exists from the first PlayMusic (not built yet); until then pausing
// and resuming do nothing.
#include "engine/core/Ref.h"
#include "services/BaseManager.h"

namespace engine {
class AudioSource;
}

class SoundManager : public BaseManager {
public:
    DF_REFLECTED(SoundManager);
    static constexpr int EXECUTION_ORDER = -13;

    // The configuration has music and the player's music toggle is on.
    bool CanMusic() const;
    // Pauses the music source if there is one.
    void PauseMusic();
    // Resumes the music source if there is one and CanMusic().
    void UnPauseMusic();

protected:
    void Awake() override;

private:
    engine::Ref<engine::AudioSource> _audioSourceMusics;
};
