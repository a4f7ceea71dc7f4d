/*
 * Turns sound files or ready-made sample arrays into clips of interleaved PCM. Decode takes one of
 * two paths: uncompressed files are only probed and their path remembered, while others are
 * decoded at once. The accessors for sample data call EnsureSamples first, which reads a
 * remembered file a single time and fills in silence if that fails. A clip's frame count is fixed
 * when it is made, and the later read must match it. Code that depends on libsndfile is left out
 * of Emscripten builds.
 */
#include "engine/audio/AudioClip.h"

#ifndef __EMSCRIPTEN__
#include <sndfile.h>
#endif

#include <algorithm>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Five samples in two channels are refused because the last frame would be partial; zero samples
// pass and give an empty clip.
bool ValidLayout(int channels, int frequency, size_t sampleCount) {
    return channels > 0 && frequency > 0 && sampleCount % static_cast<size_t>(channels) == 0;
}

#ifndef __EMSCRIPTEN__
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// libsndfile's integer subformats small enough to keep as 16-bit without loss.
bool FitsIn16Bits(int format) {
    // The mask strips the container and byte order bits, leaving the sample encoding alone to
    // decide.
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_PCM_16:
            return true;
        default:
            return false;
    }
}

// Uncompressed subformats: libsndfile knows their exact length from the header and reads them
// back without decoding work, so their samples can wait for first use.
bool Uncompressed(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_PCM_16:
        case SF_FORMAT_PCM_24:
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
        case SF_FORMAT_DOUBLE:
            return true;
        default:
            return false;
    }
}
#endif

// Passes Decode's message on as the error of the Expected, so the loader itself logs nothing.
Expected<std::shared_ptr<Asset>> LoadClip(const std::string& file, const std::string&) {
    std::string error;
    auto clip = AudioClip::Decode(file, &error);
    if (!clip) return Unexpected{std::move(error)};
    return clip;
}

}  // namespace

void AudioClip::RegisterLoaders() {
    Resources::RegisterLoader(".wav", &LoadClip);
    Resources::RegisterLoader(".ogg", &LoadClip);
}

AudioClip::AudioClip(std::string n, int channels, int frequency, AudioSampleFormat format,
                     std::vector<int16_t> pcm16, std::vector<float> pcmFloat)
    : _channels(channels),
      _frequency(frequency),
      _format(format),
      _pcm16(std::move(pcm16)),
      _pcmFloat(std::move(pcmFloat)) {
    name = std::move(n);
    // Only the vector that matches the format is counted: 88200 samples in two channels make 44100
    // frames.
    const size_t count = _format == AudioSampleFormat::Int16 ? _pcm16.size() : _pcmFloat.size();
    _frames = _channels > 0 ? static_cast<int>(count / static_cast<size_t>(_channels)) : 0;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> samples) {
    if (!ValidLayout(channels, frequency, samples.size())) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, AudioSampleFormat::Int16,
                                       std::move(samples), std::vector<float>{});
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
    if (!ValidLayout(channels, frequency, samples.size())) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, AudioSampleFormat::Float32,
                                       std::vector<int16_t>{}, std::move(samples));
}

#ifndef __EMSCRIPTEN__
std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& path, std::string* error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // With no handle to ask, sf_strerror(nullptr) gives the reason for the failed open.
        SetError(error, path + ": cannot decode audio: " + sf_strerror(nullptr));
        return nullptr;
    }
    // Closes the file on every return below, including the early ones. The error texts built from
    // `file` are made before it runs.
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{file};

    // Limits the total sample count before anything is allocated; stereo may have at most
    // 1073741824 frames. Dividing the limit, rather than multiplying the frames, keeps the test
    // itself from overflowing.
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 ||
        info.frames > (int64_t{1} << 31) / std::max(info.channels, 1)) {
        SetError(error, path + ": unsupported audio layout");
        return nullptr;
    }
    const size_t count = static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels);
    std::string name = std::filesystem::path(path).stem().string();
    const auto format = FitsIn16Bits(info.format) ? AudioSampleFormat::Int16 : AudioSampleFormat::Float32;
    // An empty file skips this path and ends below as a valid clip of zero frames.
    if (Uncompressed(info.format) && count > 0) {
        // Its first frame proves the samples readable; the rest waits for first use.
        std::vector<float> first(static_cast<size_t>(info.channels));
        if (sf_readf_float(file, first.data(), 1) != 1) {
            SetError(error, path + ": no audio data could be read: " + sf_strerror(file));
            return nullptr;
        }
        auto clip = std::make_shared<AudioClip>(std::move(name), info.channels, info.samplerate, format,
                                                std::vector<int16_t>{}, std::vector<float>{});
        // The constructor counted zero frames from the empty vectors, so the length comes from the
        // header. Setting _file is what marks the samples as still to be read.
        clip->_frames = static_cast<int>(info.frames);
        clip->_file = path;
        return clip;
    }
    std::vector<int16_t> pcm16;
    std::vector<float> pcmFloat;
    sf_count_t got = 0;
    if (format == AudioSampleFormat::Int16) {
        pcm16.resize(count);
        got = sf_read_short(file, pcm16.data(), static_cast<sf_count_t>(count));
        // The read may deliver less than the header promised. The buffer is cut to what arrived
        // and then to whole frames: 7 samples in stereo leave 6, or 3 frames.
        pcm16.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)));
        pcm16.resize(pcm16.size() - pcm16.size() % static_cast<size_t>(info.channels));
    } else {
        pcmFloat.resize(count);
        got = sf_read_float(file, pcmFloat.data(), static_cast<sf_count_t>(count));
        pcmFloat.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)));
        pcmFloat.resize(pcmFloat.size() - pcmFloat.size() % static_cast<size_t>(info.channels));
    }
    // A shortened read still makes a clip; only an error, or nothing at all from a file that
    // claims samples, is a failure.
    if (got < 0 || (count > 0 && got == 0)) {
        SetError(error, path + ": no audio data could be read: " + sf_strerror(file));
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), info.channels, info.samplerate, format,
                                       std::move(pcm16), std::move(pcmFloat));
}

void AudioClip::EnsureSamples() const {
    // Empty means there is nothing left to read: the samples came with the constructor or an
    // earlier call dealt with the file.
    if (_file.empty()) return;
    const std::string path = std::move(_file);
    // A moved-from string has no guaranteed content, so it is cleared explicitly. Doing this
    // before the read means a failure is also final: it is logged once and not retried.
    _file.clear();
    const size_t count = static_cast<size_t>(_frames) * static_cast<size_t>(_channels);
    // Stays -1 when the file cannot be opened or its channel count has changed, so both cases
    // reach the silence branch below.
    sf_count_t got = -1;
    SF_INFO info{};
    if (SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info)) {
        if (info.channels == _channels) {
            if (_format == AudioSampleFormat::Int16) {
                _pcm16.resize(count);
                got = sf_read_short(file, _pcm16.data(), static_cast<sf_count_t>(count));
            } else {
                _pcmFloat.resize(count);
                got = sf_read_float(file, _pcmFloat.data(), static_cast<sf_count_t>(count));
            }
        }
        sf_close(file);
    }
    // Even a partial read is replaced entirely by silence. The buffer keeps `count` samples, so
    // _frames and the offsets computed from it remain valid.
    if (got != static_cast<sf_count_t>(count)) {
        Log::Error(path + ": the audio samples can no longer be read; the clip '" + name +
                   "' plays as silence");
        if (_format == AudioSampleFormat::Int16)
            _pcm16.assign(count, 0);
        else
            _pcmFloat.assign(count, 0.0f);
    }
}
#endif  // the browser's decoding: engine/audio/web/AudioClip.cpp

std::span<const int16_t> AudioClip::pcm16() const {
    EnsureSamples();
    return _pcm16;
}

std::span<const float> AudioClip::pcmFloat() const {
    EnsureSamples();
    return _pcmFloat;
}

size_t AudioClip::GetData(std::span<float> out, int offsetFrames) const {
    // Rejected before EnsureSamples, so an offset out of range does not cause a file read.
    if (offsetFrames < 0 || offsetFrames >= _frames) return 0;
    EnsureSamples();
    // Frames become samples here: frame 10 of a stereo clip starts at sample 20. As the offset is
    // below _frames, `start` lies inside the buffer and the subtractions below cannot wrap.
    const size_t start = static_cast<size_t>(offsetFrames) * static_cast<size_t>(_channels);
    if (_format == AudioSampleFormat::Float32) {
        const size_t n = std::min(out.size(), _pcmFloat.size() - start);
        std::copy_n(_pcmFloat.begin() + static_cast<ptrdiff_t>(start), n, out.begin());
        return n;
    }
    const size_t n = std::min(out.size(), _pcm16.size() - start);
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 ends just below 1. The count
    // returned is in samples, not frames, and may stop inside a frame if `out` is not a multiple
    // of the channel count.
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(_pcm16[start + i]) / 32768.0f;
    return n;
}

}  // namespace engine
