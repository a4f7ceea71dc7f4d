// The browser's clip decoding: WAV files through SDL's loader (libsndfile is not built for the
// web), converted to 16-bit samples at the file's own rate and channels, decoded at once.
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>

namespace engine {

namespace {
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& path, std::string* error) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
        SetError(error, path + ": cannot decode audio: " + SDL_GetError());
        return nullptr;
    }
    // Frees SDL's buffer on every return below; it is declared only once loading has succeeded.
    struct Freer {
        Uint8* d;
        ~Freer() { SDL_FreeWAV(d); }
    } freer{data};
    // A channel count of zero must not get past here, as it is the divisor when the samples are
    // trimmed below.
    if (spec.channels == 0 || spec.freq <= 0) {
        SetError(error, path + ": unsupported audio layout");
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // Rate and channel count are the same on both sides, so only the sample format can change.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels,
                          spec.freq) < 0) {
        SetError(error, path + ": unsupported audio format: " + SDL_GetError());
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size. For 1000
    // bytes of 8-bit audio len_mult is 2: 2000 bytes are reserved and 1000 samples come out.
    std::vector<Uint8> bytes(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(bytes.data(), data, length);
    if (cvt.needed) {
        cvt.len = static_cast<int>(length);
        cvt.buf = bytes.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            SetError(error, path + ": cannot convert audio: " + SDL_GetError());
            return nullptr;
        }
        length = static_cast<Uint32>(cvt.len_cvt);
    }
    std::vector<int16_t> samples(length / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    // Drops an incomplete last frame: 7 stereo samples become 6.
    samples.resize(samples.size() - samples.size() % spec.channels);
    // Data too short for one whole frame is an error, while a file with zero bytes of audio goes
    // on as an empty clip.
    if (samples.empty() && length > 0) {
        SetError(error, path + ": no audio data could be read");
        return nullptr;
    }
    return Create(std::filesystem::path(path).stem().string(), spec.channels, spec.freq, std::move(samples));
}

// Every clip is decoded whole when made.
void AudioClip::EnsureSamples() const {}

}  // namespace engine
