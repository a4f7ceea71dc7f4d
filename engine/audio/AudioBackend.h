#pragma once
// The sound device as the audio system sees it: voices that each play one clip. A source's
// main sound is one voice and each of its one-shots another. The system computes every voice's
// final gain, pitch and direction itself (distance roll-off included), so a backend only mixes.
// Backends: OpenAL Soft (OpenALBackend) when a device opens, NullAudioBackend otherwise.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class AudioClip;

using VoiceId = uint32_t;  // 0 is no voice
constexpr VoiceId NO_VOICE = 0;

enum class VoiceState { Playing, Paused, Stopped };

struct VoiceParams {
    float gain = 1.0f;   // final gain, 0..1 (volume, mute, listener volume and roll-off applied)
    float pitch = 1.0f;  // playback rate; 0 holds the voice still
    // Unit direction of the sound from the listener, in the listener's frame (x right, y up,
    // z forward); zero for a sound without direction (2D).
    Vector3 direction{0.0f};
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;

    // Starts `clip` at `offset` seconds. NO_VOICE when no voice can be had (the caller logs).
    virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, bool loop, double offset,
                          const VoiceParams& params) = 0;
    virtual void Set(VoiceId voice, const VoiceParams& params) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    // Ends the voice and releases it; its id is never reused.
    virtual void Stop(VoiceId voice) = 0;
    // Stopped for a voice that finished (a clip that is not looping ran out) or is unknown.
    virtual VoiceState State(VoiceId voice) const = 0;
    // Seconds into the clip.
    virtual double Time(VoiceId voice) const = 0;
    virtual void Seek(VoiceId voice, double seconds) = 0;

    // Listener volume (0..1) and the pause of the whole device; paused voices keep their state.
    virtual void SetMasterGain(float gain) = 0;
    virtual void SetDevicePaused(bool paused) = 0;

    // Once a frame, after `realDt` seconds of real time: reclaims what it can.
    virtual void Update(float realDt) = 0;
};

}  // namespace engine
