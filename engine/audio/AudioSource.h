#pragma once
// Plays clips: one main sound (Play, with loop) and any number of one-shots that overlap it and
// each other. Volume, pitch, mute, loop and the spatial settings may be changed at any time;
// they reach the device at the audio update of the frame (step 9). Playback runs on real time:
// a time scale of 0 does not stop it (pause it explicitly).
#include <memory>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioRolloffCurve.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;
class AudioSystem;

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

class AudioSource : public Behaviour {
public:
    DF_REFLECTED(AudioSource);

    float volume = 1.0f;      // 0..1
    float pitch = 1.0f;       // playback rate, >= 0
    bool loop = false;        // the main sound starts over when it ends
    bool mute = false;        // keeps playing, silently
    bool playOnAwake = true;  // Play() whenever the source becomes enabled with a clip
    // 0: a 2D sound, same gain and no direction wherever it is; 1: fully 3D, attenuated by its
    // distance to the listener and heard from its direction.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;    // metres; no attenuation closer than this
    float maxDistance = 500.0f;  // metres; Linear and Custom reach their end here
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    AudioRolloffCurve customRolloff = AudioRolloffCurve::Linear();  // over distance / maxDistance

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    // A different clip stops the main sound (one-shots go on).
    void SetClip(std::shared_ptr<AudioClip> clip);

    // Starts the clip from the beginning (or from the time set while stopped), restarting it
    // if it plays. Logs and does nothing without a clip or while the source is disabled.
    void Play();
    // Plays `clip` once at volume × volumeScale, overlapping whatever this source plays.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Pause and UnPause act on the main sound and the one-shots alike.
    void Pause();
    void UnPause();
    // Ends the main sound and every one-shot.
    void Stop();

    // Something of this source is playing and not paused.
    bool isPlaying() const;
    // Seconds into the main sound's clip.
    float time() const;
    void SetTime(float seconds);

    // Gain for a listener `distance` metres away under this source's roll-off, 0..1, before
    // spatialBlend mixes it with full gain.
    float Attenuation(float distance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~AudioSource() override;

private:
    friend class AudioSystem;
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };

    AudioSystem* System() const;
    VoiceParams ParamsFor(float volumeScale, const Vector3& listenerPosition,
                          const Quaternion& listenerRotation) const;
    // Audio update: pushes the settings to the voices and releases finished ones. False when
    // nothing of this source is left on the device.
    bool Refresh(AudioBackend& backend, const Vector3& listenerPosition, const Quaternion& listenerRotation);
    // Releases every voice (stop, destruction, backend switch).
    void ReleaseVoices();
    void ReleaseVoices(AudioSystem& system);
    // Forgets the voices without touching the device (the audio system is going away).
    void Detach();
    bool CanPlay(const char* what) const;
    void Track();

    std::shared_ptr<AudioClip> _clip;
    VoiceId _voice = NO_VOICE;
    bool _voiceLoop = false;
    std::vector<OneShot> _oneShots;
    float _startTime = 0;
    bool _tracked = false;
};

}  // namespace engine

DF_ENUM_NAMES(engine::AudioRolloffMode, {engine::AudioRolloffMode::Logarithmic, "Logarithmic"},
              {engine::AudioRolloffMode::Linear, "Linear"}, {engine::AudioRolloffMode::Custom, "Custom"});
