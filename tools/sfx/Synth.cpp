/*
 * Renders voices into a mono float buffer and writes it as 16-bit WAV. Add computes each sample
 * from oscillator, low-pass filter and envelope, in that order, and sums it into what is already
 * there, so voices may overlap and exceed 1. Normalize therefore belongs after the last Add, and
 * SaveWav clips whatever is still too loud.
 */
#include "Synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace sfx {

namespace {
constexpr float TAU = 6.2831853f;
}

// Twelve semitones double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
float Note(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

Track::Track(float seconds) : _samples(static_cast<size_t>(seconds * RATE), 0.0f) {}

// The buffer never grows: samples past its end are dropped, and a negative start counts as 0.
void Track::Add(const Voice& v, float at) {
    const size_t start = static_cast<size_t>(std::max(0.0f, at) * RATE);
    const float total = v.duration + v.release;
    const size_t count = static_cast<size_t>(total * RATE);
    float phase = 0, lp = 0;
    // Share of the gap to the input that the filter closes per sample: about 0.23 for 900 Hz, and
    // 1 without a filter, which passes the input unchanged.
    const float lpA = v.lowpassHz > 0 ? 1.0f - std::exp(-TAU * v.lowpassHz / RATE) : 1.0f;
    for (size_t i = 0; i < count && start + i < _samples.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float k = v.duration > 0 ? std::min(t / v.duration, 1.0f) : 1.0f;
        // Equal times give equal ratios, so a sweep from 300 to 900 Hz passes about 520 Hz
        // halfway. startHz must not be 0.
        float hz = v.startHz * std::pow(v.endHz / v.startHz, k);
        if (v.vibratoHz > 0) hz *= 1.0f + v.vibratoDepth * std::sin(TAU * v.vibratoHz * t);
        // Adding up the phase keeps the wave continuous while the pitch changes.
        phase += hz / RATE;
        phase -= std::floor(phase);
        float s = 0;
        switch (v.wave) {
            case Wave::Sine: s = std::sin(TAU * phase); break;
            case Wave::Square: s = phase < v.duty ? 0.7f : -0.7f; break;
            case Wave::Triangle: s = 4.0f * std::abs(phase - 0.5f) - 1.0f; break;
            case Wave::Saw: s = 2.0f * phase - 1.0f; break;
            case Wave::Noise:
                // The generator's state belongs to the track, so noise voices continue one
                // sequence and every run gives the same samples.
                _noise ^= _noise << 13;
                _noise ^= _noise >> 17;
                _noise ^= _noise << 5;
                s = static_cast<float>(_noise) / 2147483648.0f - 1.0f;
                break;
        }
        auto held = [&](float at) {
            if (at < v.attack) return at / v.attack;
            if (at < v.attack + v.decay) return 1.0f - (1.0f - v.sustain) * (at - v.attack) / v.decay;
            return v.sustain;
        };
        // The release starts from the level reached at the note's end, so there is no jump; the
        // lower bound avoids dividing by a zero release.
        const float env = t < v.duration ? held(t)
                                         : held(v.duration) * std::max(0.0f, 1.0f - (t - v.duration) / std::max(v.release, 1e-4f));
        lp += lpA * (s - lp);
        _samples[start + i] += lp * env * v.gain;
    }
}

void Track::Normalize(float peak) {
    float m = 0;
    for (float s : _samples) m = std::max(m, std::abs(s));
    // A silent or empty track would otherwise divide by zero.
    if (m <= 0) return;
    for (float& s : _samples) s *= peak / m;
}

void Track::Fade(float inSeconds, float outSeconds) {
    const size_t in = static_cast<size_t>(inSeconds * RATE), out = static_cast<size_t>(outSeconds * RATE);
    for (size_t i = 0; i < in && i < _samples.size(); ++i) _samples[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out && i < _samples.size(); ++i) _samples[_samples.size() - 1 - i] *= static_cast<float>(i) / out;
}

bool Track::SaveWav(const std::string& path) const {
    SF_INFO info{};
    info.samplerate = RATE;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    std::vector<float> clipped(_samples);
    for (float& s : clipped) s = std::clamp(s, -1.0f, 1.0f);
    const sf_count_t n = sf_write_float(f, clipped.data(), static_cast<sf_count_t>(clipped.size()));
    sf_close(f);
    return n == static_cast<sf_count_t>(clipped.size());
}

}  // namespace sfx
