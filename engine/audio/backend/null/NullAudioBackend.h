#pragma once
// A real backend without a device: it mixes nothing but keeps every voice's state and playback
// time, advancing with real frame time (times the pitch), so that headless runs and tests can
// see what plays, pauses, loops and overlaps. A voice started during a frame begins advancing in
// the next frame's update.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    struct Voice {
        VoiceId id = NO_VOICE;
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        VoiceState state = VoiceState::Playing;
        double time = 0;  // seconds into the clip
        int loops = 0;    // times a looping voice wrapped around
        VoiceParams params;
        bool fresh = true;  // started since the last update
    };

    static std::unique_ptr<AudioBackend> Create() { return std::make_unique<NullAudioBackend>(); }

    std::string_view name() const override { return "null"; }
    VoiceId Start(std::shared_ptr<const AudioClip> clip, bool loop, double offset,
                  const VoiceParams& params) override;
    void Set(VoiceId voice, const VoiceParams& params) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    VoiceState State(VoiceId voice) const override;
    double Time(VoiceId voice) const override;
    void Seek(VoiceId voice, double seconds) override;
    void SetMasterGain(float gain) override { _masterGain = gain; }
    void SetDevicePaused(bool paused) override { _devicePaused = paused; }
    void Update(float realDt) override;

    // Voices not yet released (finished ones included until their owner releases them).
    const std::vector<Voice>& voices() const { return _voices; }
    const Voice* Find(VoiceId voice) const;
    // Voices of `clipName` that are playing (not paused, not finished).
    int PlayingCount(std::string_view clipName) const;
    float masterGain() const { return _masterGain; }
    bool devicePaused() const { return _devicePaused; }

private:
    Voice* FindMutable(VoiceId voice);

    std::vector<Voice> _voices;
    VoiceId _nextId = 1;
    float _masterGain = 1.0f;
    bool _devicePaused = false;
};

}  // namespace engine
