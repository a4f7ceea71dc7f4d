#pragma once
// Tiny deterministic synthesiser: oscillators, envelopes, noise, a one-pole filter and a mixer
// writing into a mono float buffer.
#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

constexpr int RATE = 22050;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Voice {
    Wave wave = Wave::Sine;
    float startHz = 440, endHz = 440;  // exponential sweep over the note
    float attack = 0.005f, decay = 0.1f, sustain = 0.0f, release = 0.05f;  // seconds, level
    float duration = 0.2f;  // seconds before release
    float gain = 0.5f;
    float lowpassHz = 0;  // 0: no filter
    float duty = 0.5f;    // square waves
    float vibratoHz = 0, vibratoDepth = 0;
};

class Track {
public:
    explicit Track(float seconds);
    // Adds a voice starting at `at` seconds.
    void Add(const Voice& v, float at);
    // Scales so the loudest sample peaks at `peak`.
    void Normalize(float peak = 0.9f);
    // Fades the last `seconds` to silence and the first few milliseconds in.
    void Fade(float inSeconds, float outSeconds);
    bool SaveWav(const std::string& path) const;
    float seconds() const { return static_cast<float>(_samples.size()) / RATE; }

private:
    std::vector<float> _samples;
    uint32_t _noise = 0x12345678u;
};

// Equal-tempered frequency of a MIDI note number.
float Note(int midi);

}  // namespace sfx
