#pragma once
// Decoded sound: interleaved PCM samples, 16-bit or float, decoded once.
// Clips are assets, shared (std::shared_ptr): Resources::Load<AudioClip>("Sounds/Effects/Hit")
// reads "Hit.wav" or "Hit.ogg" once; a voice that plays a clip keeps it alive until it ends.
// An uncompressed file (PCM or float WAV, AIFF, ...) is checked and measured when the clip is made
// and its samples are read on first use (the first play on a sound device): headless runs, whose
// null backend never needs them, and clips a run never plays cost no memory.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

enum class AudioSampleFormat { Int16, Float32 };

class AudioClip : public Asset {
public:
    // A clip from interleaved samples (`channels` per frame, `frequency` frames per second).
    // nullptr when the layout is impossible (no channel, no rate, a partial frame).
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> samples);
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples);
    // Decodes a WAV, OGG (or any file libsndfile reads). 8- and 16-bit integer files stay 16-bit;
    // others (24/32-bit, float, compressed) become float. nullptr with `error` set on failure;
    // the clip's name is the file name without folders and extension. An uncompressed file whose
    // samples can no longer be read at first use logs an error and plays as silence.
    static std::shared_ptr<AudioClip> Decode(const std::string& path, std::string* error = nullptr);
    // Lets Resources load .wav and .ogg files (from the engine's list of types).
    static void RegisterLoaders();

    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    // Frames (samples per channel).
    int samples() const { return _frames; }
    // Seconds.
    float length() const { return _frequency > 0 ? static_cast<float>(_frames) / _frequency : 0.0f; }
    AudioSampleFormat format() const { return _format; }

    // The interleaved data in its own format; the other span is empty. Reads a file's samples
    // on first use.
    std::span<const int16_t> pcm16() const;
    std::span<const float> pcmFloat() const;
    // False while the samples of an uncompressed file have not been read yet.
    bool samplesLoaded() const { return _file.empty(); }
    // Interleaved samples as floats in [-1, 1], from frame `offsetFrames` on, as many as fit in
    // `out`. Returns the count written.
    size_t GetData(std::span<float> out, int offsetFrames = 0) const;

    // Use Create or Decode.
    AudioClip(std::string name, int channels, int frequency, AudioSampleFormat format,
              std::vector<int16_t> pcm16, std::vector<float> pcmFloat);

private:
    // Reads the samples of `_file`, once.
    void EnsureSamples() const;

    int _channels = 0;
    int _frequency = 0;
    int _frames = 0;
    AudioSampleFormat _format = AudioSampleFormat::Int16;
    mutable std::vector<int16_t> _pcm16;
    mutable std::vector<float> _pcmFloat;
    mutable std::string _file;  // while not empty: the samples are still in this file
};

}  // namespace engine
