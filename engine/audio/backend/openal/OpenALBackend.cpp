/*
 * Plays clips by giving each voice an OpenAL source and each clip an uploaded buffer. Start finds
 * or uploads the buffer, attaches it to a pooled or new source and records the voice; the other
 * per-voice calls look that record up by id and act on its source. State and time are read back
 * from OpenAL rather than tracked here. A voice that has run out keeps its source until Stop
 * returns it to the pool. The AL calls rely on the context that Create made current.
 */
#include "engine/audio/backend/openal/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// Emscripten's al.h and alc.h leave the linkage macros of the extension header undefined.
#define AL_API
#define AL_APIENTRY
#define ALC_API
#define ALC_APIENTRY
#endif
#include <AL/alext.h>

#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/backend/openal/AlsaErrorLog.h"
#include "engine/core/Log.h"

namespace engine {

struct OpenALBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool floatFormats = false;
    LPALCDEVICEPAUSESOFT pause = nullptr;
    LPALCDEVICERESUMESOFT resume = nullptr;

    // The context has to be released and destroyed before the device, since a device that still
    // has a context cannot be closed. Either pointer may be null when Create gave up halfway.
    ~Device() {
        if (context) {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

std::unique_ptr<AudioBackend> OpenALBackend::Create(const std::string& deviceName, std::string* error) {
    // A device that cannot be opened is told in one line, by the audio system: ALSA's own lines
    // go to the log, and OpenAL Soft's only when its log level is asked for.
    AlsaErrorLog::Install();
    ::setenv("ALSOFT_LOGLEVEL", "0", /*overwrite*/ 0);
    // Owns whatever has been opened so far, so the early returns below close it through the
    // destructor.
    auto d = std::make_unique<Device>();
    d->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!d->device) {
        if (error)
            *error = deviceName.empty() ? "no default audio device"
                                        : "cannot open audio device '" + deviceName + "'";
        return nullptr;
    }
    d->context = alcCreateContext(d->device, nullptr);
    if (!d->context || !alcMakeContextCurrent(d->context)) {
        if (error) *error = "cannot create an audio context";
        return nullptr;
    }
    // This query needs a current context, so it comes after alcMakeContextCurrent.
    d->floatFormats = alIsExtensionPresent("AL_EXT_FLOAT32");
    // Without the extension both pointers stay null, and SetDevicePaused then only records its
    // flag.
    if (alcIsExtensionPresent(d->device, "ALC_SOFT_pause_device")) {
        d->pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(d->device, "alcDevicePauseSOFT"));
        d->resume =
            reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(d->device, "alcDeviceResumeSOFT"));
    }
    return std::unique_ptr<AudioBackend>(new OpenALBackend(std::move(d)));
}

OpenALBackend::OpenALBackend(std::unique_ptr<Device> device) : _device(std::move(device)) {
    // The engine's axes are x right, y up, z forward; the listener stays at the origin with
    // OpenAL's default orientation and sources are placed relative to it.
    alDistanceModel(AL_NONE);
}

// Sources are detached and deleted before the buffers, because OpenAL refuses to delete a buffer
// that is attached to a source. The body runs before _device is destroyed, so the context still
// exists here.
OpenALBackend::~OpenALBackend() {
    alcMakeContextCurrent(_device->context);
    for (auto& v : _voices) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    for (unsigned s : _freeSources) alDeleteSources(1, &s);
    for (auto& b : _buffers) alDeleteBuffers(1, &b.buffer);
}

// Returns the clip's buffer, uploading it on a miss, or 0 when the upload fails. Entries are
// matched by address, and the expired check keeps a new clip from getting the sound of a dead one
// that had the same address.
unsigned OpenALBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    for (auto& b : _buffers)
        if (b.key == clip.get() && !b.clip.expired()) return b.buffer;

    const int channels = clip->channels();
    const bool asFloat = clip->format() == AudioSampleFormat::Float32;
    std::vector<int16_t> converted;
    // Clamping comes first, as a float outside the int16_t range must not be cast: 1.5 gives
    // 32767, -1 gives -32767, and 0.5 gives 16383 because the cast truncates.
    auto toInt16 = [](float s) { return static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f); };
    ALenum format = 0;
    const void* data = nullptr;
    size_t bytes = 0;
    if (channels > 2) {
        // OpenAL's core formats are mono and stereo: mix down to mono.
        const size_t frames = static_cast<size_t>(clip->samples());
        const auto stride = static_cast<size_t>(channels);
        std::vector<float> all(frames * stride);
        clip->GetData(all);
        converted.resize(frames);
        // Each output sample is the mean of one interleaved frame, so the mix cannot get louder
        // than its loudest channel: a four-channel frame of 1, 0, 0, 0 becomes 0.25, stored as
        // 8191.
        for (size_t f = 0; f < frames; ++f) {
            float sum = 0;
            for (size_t c = 0; c < stride; ++c) sum += all[f * stride + c];
            converted[f] = toInt16(sum / static_cast<float>(channels));
        }
        format = AL_FORMAT_MONO16;
    } else if (!asFloat) {
        format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        data = clip->pcm16().data();
        bytes = clip->pcm16().size_bytes();
    } else if (_device->floatFormats) {
        format = channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
        data = clip->pcmFloat().data();
        bytes = clip->pcmFloat().size_bytes();
    } else {
        format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        converted.resize(clip->pcmFloat().size());
        std::transform(clip->pcmFloat().begin(), clip->pcmFloat().end(), converted.begin(), toInt16);
    }
    // The branches that filled `converted` leave data null; the others point straight into the
    // clip's own samples and need no copy.
    if (!data) {
        data = converted.data();
        bytes = converted.size() * sizeof(int16_t);
    }

    ALuint buffer = 0;
    // OpenAL holds an error until it is read. Clearing it here keeps an earlier failure from being
    // blamed on this upload, and the one check below covers both calls.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, data, static_cast<ALsizei>(bytes), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Error("audio: cannot upload clip '" + clip->name + "' to the device");
        return 0;
    }
    // A dead clip at the same address leaves a stale entry: replace it.
    std::erase_if(_buffers, [&](const Buffer& b) {
        if (b.key != clip.get()) return false;
        alDeleteBuffers(1, &b.buffer);
        return true;
    });
    _buffers.push_back({clip.get(), clip, buffer});
    return buffer;
}

// Negative gain and pitch are raised to 0, since OpenAL does not accept them. With no distance
// model the position only steers panning: a direction of (1, 0, 2) is placed at (1, 0, -2).
void OpenALBackend::Apply(unsigned source, const VoiceParams& p) {
    alSourcef(source, AL_GAIN, std::max(p.gain, 0.0f));
    alSourcef(source, AL_PITCH, std::max(p.pitch, 0.0f));
    // Engine z is forward; OpenAL looks down -z.
    alSource3f(source, AL_POSITION, p.direction.x, p.direction.y, -p.direction.z);
}

VoiceId OpenALBackend::Start(std::shared_ptr<const AudioClip> clip, bool loop, double offset,
                             const VoiceParams& params) {
    if (!clip || clip->samples() == 0) return NO_VOICE;
    // The buffer is fetched before a source is taken, so a failed upload cannot lose a source from
    // the pool.
    const unsigned buffer = BufferFor(clip);
    if (!buffer) return NO_VOICE;
    ALuint source = 0;
    if (!_freeSources.empty()) {
        source = _freeSources.back();
        _freeSources.pop_back();
    } else {
        // The count covers sources in use and pooled ones, and does not fall when a voice stops.
        // It is tested only with an empty pool, so the limit means that 128 voices are still held,
        // finished ones included.
        if (_sourceCount >= MAX_SOURCES) return NO_VOICE;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return NO_VOICE;
        ++_sourceCount;
        // These two settings stay with the source while it is pooled, so they are made once; the
        // settings below differ per voice and are made on each start.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    Apply(source, params);
    // Set before playing, so that the sound begins at the offset instead of jumping there.
    if (offset > 0) alSourcef(source, AL_SEC_OFFSET, static_cast<float>(offset));
    alSourcePlay(source);
    // Ids count upwards and are not taken over from stopped voices, so a stale id finds nothing.
    _voices.push_back({_nextId++, source, std::move(clip)});
    return _voices.back().id;
}

// The pointer goes into _voices, so it is valid only until the next Start or Stop.
const OpenALBackend::Voice* OpenALBackend::Find(VoiceId voice) const {
    for (const auto& v : _voices)
        if (v.id == voice) return &v;
    return nullptr;
}

void OpenALBackend::Set(VoiceId voice, const VoiceParams& params) {
    if (const Voice* v = Find(voice)) Apply(v->source, params);
}

void OpenALBackend::SetLoop(VoiceId voice, bool loop) {
    if (const Voice* v = Find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALBackend::Pause(VoiceId voice) {
    if (const Voice* v = Find(voice); v && State(voice) == VoiceState::Playing) alSourcePause(v->source);
}

// Only a paused source may be played again here: alSourcePlay would restart a playing one from the
// beginning and replay a finished one.
void OpenALBackend::Resume(VoiceId voice) {
    if (const Voice* v = Find(voice); v && State(voice) == VoiceState::Paused) alSourcePlay(v->source);
}

// Clearing AL_BUFFER lets go of the buffer, and erasing the voice drops its hold on the clip.
// Update can then delete the buffer if that was the last owner.
void OpenALBackend::Stop(VoiceId voice) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it == _voices.end()) return;
    alSourceStop(it->source);
    alSourcei(it->source, AL_BUFFER, 0);
    _freeSources.push_back(it->source);
    _voices.erase(it);
}

// An unknown id gives the same answer as a voice that has run out.
VoiceState OpenALBackend::State(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return VoiceState::Stopped;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    switch (state) {
        case AL_PLAYING:
        case AL_INITIAL:
            return VoiceState::Playing;
        case AL_PAUSED:
            return VoiceState::Paused;
        default:
            return VoiceState::Stopped;
    }
}

double OpenALBackend::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return 0.0;
    ALfloat seconds = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

// Keeps the position within the clip: for a 3-second clip, -1 becomes 0 and 5 becomes 3.
void OpenALBackend::Seek(VoiceId voice, double seconds) {
    if (const Voice* v = Find(voice))
        alSourcef(v->source, AL_SEC_OFFSET,
                  static_cast<float>(std::clamp(seconds, 0.0, double(v->clip->length()))));
}

void OpenALBackend::SetMasterGain(float gain) { alListenerf(AL_GAIN, std::max(gain, 0.0f)); }

void OpenALBackend::SetDevicePaused(bool paused) {
    if (paused == _devicePaused) return;
    _devicePaused = paused;
    if (_device->pause && _device->resume) {
        if (paused)
            _device->pause(_device->device);
        else
            _device->resume(_device->device);
    }
}

// The frame time is unused, since OpenAL advances its sources itself.
void OpenALBackend::Update(float) {
    // Buffers of clips that are gone; no voice holds them, since voices keep their clip alive.
    std::erase_if(_buffers, [](const Buffer& b) {
        if (!b.clip.expired()) return false;
        alDeleteBuffers(1, &b.buffer);
        return true;
    });
}

}  // namespace engine
