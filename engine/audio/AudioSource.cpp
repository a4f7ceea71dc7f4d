/*
 * Turns the component's settings into voices on the audio backend and holds their ids: one for the
 * main sound and a list for the one-shots. Starting a sound computes its gain and direction from
 * the listener's current pose and puts the source on the AudioSystem's list. From then on the
 * system calls Refresh at each audio update, which sends the current settings to the voices and
 * gives back those that have ended. When no voice is left, Refresh returns false and the source
 * goes off the list until it plays again. Stop, OnDisable and OnDestroy release the voices at
 * once.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/assets/Reflect.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

DF_REFLECT(AudioSource, "AudioSource") {
    type.Base<Behaviour>();
    // A property rather than a field, so that setting the clip by reflection also runs SetClip and
    // ends the old sound.
    type.Property("clip", &AudioSource::clip, &AudioSource::SetClip);
    type.Field("volume", &AudioSource::volume);
    type.Field("pitch", &AudioSource::pitch);
    type.Field("loop", &AudioSource::loop);
    type.Field("mute", &AudioSource::mute);
    type.Field("playOnAwake", &AudioSource::playOnAwake);
    type.Field("spatialBlend", &AudioSource::spatialBlend);
    type.Field("minDistance", &AudioSource::minDistance);
    type.Field("maxDistance", &AudioSource::maxDistance);
    type.Field("rolloffMode", &AudioSource::rolloffMode);
    type.Field("customRolloff", &AudioSource::customRolloff);
}

namespace {
constexpr Vector3 FORWARD{0.0f, 0.0f, 1.0f};
}

AudioSource::~AudioSource() {
    // Normally released in OnDestroy; a source destroyed without ever waking has nothing.
    if (_tracked) ReleaseVoices();
}

// Null without an engine or an audio module. The callers below take null as "nothing on the
// device", which lets sources be torn down after the audio system.
AudioSystem* AudioSource::System() const {
    return Engine::HasCurrent() ? Engine::Current().FindModule<AudioSystem>() : nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again must not cut off the sound that plays.
    if (clip == _clip) return;
    if (_voice != NO_VOICE) {
        if (AudioSystem* sys = System()) sys->backend().Stop(_voice);
        _voice = NO_VOICE;
    }
    _clip = std::move(clip);
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource.") + what + ": the source is disabled or inactive", this);
    return false;
}

// The flag mirrors membership in the system's list and must change together with it: Refresh,
// Detach and this method are where it is written.
void AudioSource::Track() {
    if (_tracked) return;
    Engine::Current().Module<AudioSystem>().Track(*this);
    _tracked = true;
}

// Computes what one voice should sound like now. Out-of-range settings are clamped here, on a
// copy, so the public fields keep what was written to them. A 2D sound returns before any distance
// or direction is worked out.
VoiceParams AudioSource::ParamsFor(float volumeScale, const Vector3& listenerPosition,
                                   const Quaternion& listenerRotation) const {
    VoiceParams p;
    p.pitch = std::max(pitch, 0.0f);
    p.gain = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::max(volumeScale, 0.0f);
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (blend <= 0.0f) return p;
    // The offset in the listener's own axes, where +z is straight ahead; undoing the rotation does
    // not change its length, so it also gives the distance.
    const Vector3 local = glm::inverse(listenerRotation) * (transform().position() - listenerPosition);
    const float distance = glm::length(local);
    // Blend mixes full gain with the attenuated one: attenuation 0.2 at blend 0.5 gives a factor
    // of 0.6.
    p.gain *= LerpUnclamped(1.0f, Attenuation(distance), blend);
    // A source on top of the listener has no direction to normalise, so it is heard from ahead.
    const Vector3 toSource = distance > 1e-4f ? local / distance : FORWARD;
    const Vector3 mixed = FORWARD * (1.0f - blend) + toSource * blend;
    const float len = glm::length(mixed);
    // At blend 0.5 a source straight behind cancels the forward vector to zero length; its true
    // direction is used then instead of dividing by zero.
    p.direction = len > 1e-4f ? mixed / len : toSource;
    return p;
}

// The limits are put in order first (0 <= lo <= hi), so the divisions below need to guard just the
// cases where a range is empty.
float AudioSource::Attenuation(float distance) const {
    const float lo = std::max(minDistance, 0.0f);
    const float hi = std::max(maxDistance, lo);
    const float d = std::max(distance, 0.0f);
    switch (rolloffMode) {
        case AudioRolloffMode::Logarithmic:
            // With minDistance 0 the ratio below would be 0 everywhere, so full gain is left at
            // distance 0 and silence beyond.
            if (d <= lo || lo <= 0.0f) return d <= lo ? 1.0f : 0.0f;
            // With limits 1 and 500, a distance of 4 gives 0.25. Past maxDistance the gain stays
            // at 1/500 and does not fall to silence.
            return lo / std::min(d, hi);
        case AudioRolloffMode::Linear:
            if (d <= lo) return 1.0f;
            if (hi <= lo) return 0.0f;
            // With limits 1 and 5, a distance of 2 gives (5 - 2) / (5 - 1) = 0.75.
            return std::clamp((hi - d) / (hi - lo), 0.0f, 1.0f);
        case AudioRolloffMode::Custom:
            // Without a range there is no fraction to form; the curve's value at the source is
            // used.
            if (hi <= 0.0f) return std::clamp(customRolloff.Evaluate(0.0f), 0.0f, 1.0f);
            return std::clamp(customRolloff.Evaluate(std::min(d / hi, 1.0f)), 0.0f, 1.0f);
    }
    return 1.0f;
}

void AudioSource::Play() {
    if (!_clip) {
        Log::Warning("AudioSource.Play: no clip to play", this);
        return;
    }
    if (!CanPlay("Play")) return;
    AudioSystem& sys = Engine::Current().Module<AudioSystem>();
    AudioBackend& backend = sys.backend();
    // The old voice is given back before a new one is asked for, so a restart does not need two
    // voices at the same time.
    if (_voice != NO_VOICE) backend.Stop(_voice);
    Vector3 listenerPosition;
    Quaternion listenerRotation;
    sys.ListenerPose(listenerPosition, listenerRotation);
    // Starts with the finished parameters, since the next Refresh may be a frame away and the
    // sound would begin at the wrong gain or direction.
    _voice = backend.Start(_clip, loop, _startTime, ParamsFor(1.0f, listenerPosition, listenerRotation));
    _voiceLoop = loop;
    // A time set while stopped serves one Play, even one that gets no voice.
    _startTime = 0;
    // Not tracked on failure. If one-shots are still sounding the source is on the list already
    // and stays there for them.
    if (_voice == NO_VOICE) {
        sys.WarnNoVoice();
        return;
    }
    Track();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource.PlayOneShot: no clip to play", this);
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    AudioSystem& sys = Engine::Current().Module<AudioSystem>();
    Vector3 listenerPosition;
    Quaternion listenerRotation;
    sys.ListenerPose(listenerPosition, listenerRotation);
    const VoiceId voice = sys.backend().Start(std::move(clip), false, 0.0,
                                              ParamsFor(volumeScale, listenerPosition, listenerRotation));
    if (voice == NO_VOICE) {
        sys.WarnNoVoice();
        return;
    }
    // The scale is kept with the voice because Refresh recomputes the gain from the source's
    // volume, which would otherwise lose it.
    _oneShots.push_back({voice, volumeScale});
    Track();
}

// Paused voices are not Stopped, so Refresh keeps them and the source stays tracked until they are
// resumed or released.
void AudioSource::Pause() {
    AudioSystem* sys = System();
    if (!sys) return;
    if (_voice != NO_VOICE) sys->backend().Pause(_voice);
    for (const auto& s : _oneShots) sys->backend().Pause(s.voice);
}

void AudioSource::UnPause() {
    AudioSystem* sys = System();
    if (!sys) return;
    if (_voice != NO_VOICE) sys->backend().Resume(_voice);
    for (const auto& s : _oneShots) sys->backend().Resume(s.voice);
}

void AudioSource::Stop() {
    _startTime = 0;
    ReleaseVoices();
}

void AudioSource::ReleaseVoices() {
    if (AudioSystem* sys = System())
        ReleaseVoices(*sys);
    else
        Detach();
}

// Detach comes last: it wipes the ids and the flag that the lines before it read. Untrack changes
// the system's list, so a caller walking that list must walk a copy.
void AudioSource::ReleaseVoices(AudioSystem& sys) {
    if (_voice != NO_VOICE) sys.backend().Stop(_voice);
    for (const auto& s : _oneShots) sys.backend().Stop(s.voice);
    if (_tracked) sys.Untrack(*this);
    Detach();
}

void AudioSource::Detach() {
    _voice = NO_VOICE;
    _oneShots.clear();
    _tracked = false;
}

// Asks the backend instead of trusting the ids, since a finished voice keeps its id until the next
// Refresh.
bool AudioSource::isPlaying() const {
    AudioSystem* sys = System();
    if (!sys) return false;
    const AudioBackend& backend = sys->backend();
    if (_voice != NO_VOICE && backend.State(_voice) == VoiceState::Playing) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [&](const OneShot& s) { return backend.State(s.voice) == VoiceState::Playing; });
}

float AudioSource::time() const {
    // Without a voice this is the position at which the next Play will begin.
    if (_voice == NO_VOICE) return _startTime;
    AudioSystem* sys = System();
    return sys ? static_cast<float>(sys->backend().Time(_voice)) : 0.0f;
}

// Moves the main sound if it has a voice, otherwise stores the time for the next Play. Negative
// times count as 0.
void AudioSource::SetTime(float seconds) {
    seconds = std::max(seconds, 0.0f);
    if (_voice != NO_VOICE) {
        if (AudioSystem* sys = System()) sys->backend().Seek(_voice, seconds);
        return;
    }
    _startTime = seconds;
}

bool AudioSource::Refresh(AudioBackend& backend, const Vector3& listenerPosition,
                          const Quaternion& listenerRotation) {
    if (_voice != NO_VOICE) {
        if (backend.State(_voice) == VoiceState::Stopped) {
            // A voice that ran out still has to be stopped to be released; the null backend, for
            // one, keeps its entry until then.
            backend.Stop(_voice);
            _voice = NO_VOICE;
        } else {
            // The loop flag is sent on a change, while the other parameters go out at each update
            // because the listener or source may have moved.
            if (loop != _voiceLoop) {
                backend.SetLoop(_voice, loop);
                _voiceLoop = loop;
            }
            backend.Set(_voice, ParamsFor(1.0f, listenerPosition, listenerRotation));
        }
    }
    // The predicate does the update as well as the test: live one-shots get new parameters, ended
    // ones are released and dropped.
    std::erase_if(_oneShots, [&](const OneShot& s) {
        if (backend.State(s.voice) != VoiceState::Stopped) {
            backend.Set(s.voice, ParamsFor(s.volumeScale, listenerPosition, listenerRotation));
            return false;
        }
        backend.Stop(s.voice);
        return true;
    });
    const bool sounding = _voice != NO_VOICE || !_oneShots.empty();
    // Clears the flag without calling Untrack, because OnRender is walking the list and removes
    // the entry itself on false.
    if (!sounding) _tracked = false;
    return sounding;
}

// Runs on each enabling, so a source switched off and on again starts its clip over; OnDisable has
// dropped the old voice.
void AudioSource::OnEnable() {
    if (playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Leaves the source untracked, so the destructor finds nothing more to release.
void AudioSource::OnDestroy() { ReleaseVoices(); }

}  // namespace engine
