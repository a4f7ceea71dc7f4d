/*
 * Plays without sound: it keeps a list of voices with their state and position and moves them on
 * by real time, so the rest of the engine sees clips start, loop and end. An ended voice stays
 * listed as Stopped until Stop erases it. Calls with an unknown id do nothing or return a neutral
 * value.
 */
#include "engine/audio/backend/null/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

VoiceId NullAudioBackend::Start(std::shared_ptr<const AudioClip> clip, bool loop, double offset,
                                const VoiceParams& params) {
    if (!clip) return NO_VOICE;
    Voice v;
    // Ids count up and are not handed out again on Stop, so an old id does not reach a newer
    // voice.
    v.id = _nextId++;
    v.loop = loop;
    // Reads the length before the clip is moved into the voice below.
    v.time = std::clamp(offset, 0.0, static_cast<double>(clip->length()));
    v.params = params;
    v.clip = std::move(clip);
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

NullAudioBackend::Voice* NullAudioBackend::FindMutable(VoiceId voice) {
    for (auto& v : _voices)
        if (v.id == voice) return &v;
    return nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    for (const auto& v : _voices)
        if (v.id == voice) return &v;
    return nullptr;
}

void NullAudioBackend::Set(VoiceId voice, const VoiceParams& params) {
    if (Voice* v = FindMutable(voice)) v->params = params;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = FindMutable(voice)) v->loop = loop;
}

void NullAudioBackend::Pause(VoiceId voice) {
    // Acts on playing voices alone; otherwise Pause and then Resume would bring an ended voice
    // back to life.
    if (Voice* v = FindMutable(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioBackend::Resume(VoiceId voice) {
    if (Voice* v = FindMutable(voice); v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}

void NullAudioBackend::Stop(VoiceId voice) {
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

VoiceState NullAudioBackend::State(VoiceId voice) const {
    const Voice* v = Find(voice);
    // An erased voice and an ended one look the same to callers.
    return v ? v->state : VoiceState::Stopped;
}

double NullAudioBackend::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->time : 0.0;
}

void NullAudioBackend::Seek(VoiceId voice, double seconds) {
    Voice* v = FindMutable(voice);
    // An ended voice stays at time 0 and cannot be restarted by seeking.
    if (!v || v->state == VoiceState::Stopped) return;
    v->time = std::clamp(seconds, 0.0, static_cast<double>(v->clip->length()));
}

void NullAudioBackend::Update(float realDt) {
    for (auto& v : _voices) {
        // The first update after Start does not advance the voice, since its time step covers the
        // frame before the sound began.
        if (v.fresh) {
            v.fresh = false;
            continue;
        }
        if (_devicePaused || v.state != VoiceState::Playing) continue;
        const double length = v.clip->length();
        // Pitch is the playback rate: 0.5 s at pitch 2 moves the voice on by 1 s of clip.
        v.time += static_cast<double>(std::max(realDt, 0.0f)) * std::max(v.params.pitch, 0.0f);
        if (v.time < length) continue;
        // A clip of zero length ends even when looping, which keeps the division below from
        // dividing by zero.
        if (v.loop && length > 0) {
            // A long step may pass the end several times: at time 5 in a 2 s clip, two loops are
            // counted and the time becomes 1.
            const double wraps = std::floor(v.time / length);
            v.loops += static_cast<int>(wraps);
            v.time -= wraps * length;
        } else {
            v.state = VoiceState::Stopped;
            v.time = 0;
        }
    }
}

// Counts voices of clips with this name; paused and ended ones are left out.
int NullAudioBackend::PlayingCount(std::string_view clipName) const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [&](const Voice& v) {
        return v.state == VoiceState::Playing && v.clip->name == clipName;
    }));
}

}  // namespace engine
