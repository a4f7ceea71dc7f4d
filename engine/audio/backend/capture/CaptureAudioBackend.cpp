/*
 * Mixes the playing voices into a growing mono track in memory and writes it as a WAV file on
 * destruction. Play states and times are left to an inner null backend. Each Update works out how
 * many output frames the elapsed time is worth, adds the voices' samples for them, and then lets
 * the inner backend advance.
 */
#include "engine/audio/backend/capture/CaptureAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Writes the low byte first whatever the byte order of the machine: 22050 (0x5622) in two bytes
// goes out as 22 56.
void PutLE(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

// The path is tested for being empty but not opened, so one that cannot be written shows up as the
// error logged on closing.
std::unique_ptr<AudioBackend> CaptureAudioBackend::Create(const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error) *error = "no capture file given (AudioCaptureFile)";
        return nullptr;
    }
    return std::make_unique<CaptureAudioBackend>(path);
}

CaptureAudioBackend::CaptureAudioBackend(std::string path) : _path(std::move(path)) {
    // A minute of sound before the track has to grow.
    _mix.reserve(static_cast<size_t>(CAPTURE_RATE) * 60);
}

CaptureAudioBackend::~CaptureAudioBackend() {
    if (!Write()) Log::Error("audio: cannot write the sound capture to " + _path);
}

void CaptureAudioBackend::Update(float realDt) {
    // The fraction of a frame is carried over, or the track would drift: at 60 updates a second
    // 367.5 frames are due, giving 367 and 368 in turn.
    _pending += static_cast<double>(std::max(realDt, 0.0f)) * CAPTURE_RATE;
    const auto frames = static_cast<size_t>(_pending);
    _pending -= static_cast<double>(frames);
    const size_t from = _mix.size();
    // The track grows by silence even when paused or with no voices, which keeps it aligned with
    // the run's time.
    _mix.resize(from + frames, 0.0f);
    if (!_voices.devicePaused())
        for (const auto& v : _voices.voices())
            if (!v.fresh && v.state == VoiceState::Playing) MixVoice(v, from, frames);
    // Must follow the mixing, which reads each voice's time as the start of this block. Fresh
    // voices are skipped above because this call does not advance them either.
    _voices.Update(realDt);
}

void CaptureAudioBackend::MixVoice(const NullAudioBackend::Voice& v, size_t from, size_t frames) {
    const AudioClip& clip = *v.clip;
    const int channels = std::max(clip.channels(), 1);
    const int clipFrames = clip.samples();
    if (clipFrames <= 0 || clip.frequency() <= 0) return;
    const std::span<const int16_t> pcm16 = clip.pcm16();
    const std::span<const float> pcmFloat = clip.pcmFloat();
    // The clip's samples are in one format or the other, counted over all channels.
    const size_t available = std::max(pcm16.size(), pcmFloat.size());
    if (available < static_cast<size_t>(clipFrames) * channels) return;  // unreadable: silence
    auto sample = [&](size_t i) { return pcm16.empty() ? pcmFloat[i] : pcm16[i] / 32768.0f; };
    // Dividing by the channel count makes the sum below an average, so stereo comes out no louder
    // than mono.
    const float gain = v.params.gain * _voices.masterGain() / static_cast<float>(channels);
    // Clip frames per output frame: a 44100 Hz clip at pitch 1 steps by 2, and at pitch 0.5 by 1.
    // The nearest earlier frame is taken, without interpolation.
    const double step = static_cast<double>(clip.frequency()) * std::max(v.params.pitch, 0.0f) / CAPTURE_RATE;
    double at = v.time * clip.frequency();
    for (size_t i = 0; i < frames; ++i, at += step) {
        auto frame = static_cast<long long>(at);
        if (frame >= clipFrames) {
            if (!v.loop) break;
            // The position itself runs on past the end; in a clip of 100 frames, position 250
            // reads frame 50.
            frame %= clipFrames;
        }
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += sample(static_cast<size_t>(frame) * channels + c);
        // Overlapping voices add up here without a limit; Write clamps the sum.
        _mix[from + i] += gain * sum;
    }
}

bool CaptureAudioBackend::Write() const {
    std::ofstream out(_path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto bytes = static_cast<uint32_t>(_mix.size() * 2);
    out.write("RIFF", 4);
    // The size field leaves out the first 8 of the 44 header bytes, hence 36 plus the samples.
    PutLE(out, 36 + bytes, 4);
    out.write("WAVEfmt ", 8);
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, 1, 2);  // mono
    PutLE(out, CAPTURE_RATE, 4);
    PutLE(out, CAPTURE_RATE * 2, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    out.write("data", 4);
    PutLE(out, bytes, 4);
    for (float s : _mix) {
        // Full scale is 32767 on both sides: -1 becomes -32767, and 0.5 becomes 16384 after
        // rounding.
        const auto q = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutLE(out, static_cast<uint16_t>(q), 2);
    }
    return static_cast<bool>(out);
}

}  // namespace engine
