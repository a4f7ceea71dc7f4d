#pragma once
// Voices on OpenAL Soft: one AL source per voice (pooled and reused), one AL buffer per clip
// (uploaded on first play, deleted once the clip is gone and no voice holds it). Sources play
// relative to the listener without OpenAL's own distance model: the audio system has already
// applied the roll-off to the gain.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenALBackend final : public AudioBackend {
public:
    // Opens `device` (empty: the default device). nullptr when no device or context can be had;
    // `error` then says why.
    static std::unique_ptr<AudioBackend> Create(const std::string& device, std::string* error = nullptr);
    ~OpenALBackend() override;

    std::string_view name() const override { return "openal"; }
    VoiceId Start(std::shared_ptr<const AudioClip> clip, bool loop, double offset,
                  const VoiceParams& params) override;
    void Set(VoiceId voice, const VoiceParams& params) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    VoiceState State(VoiceId voice) const override;
    double Time(VoiceId voice) const override;
    void Seek(VoiceId voice, double seconds) override;
    void SetMasterGain(float gain) override;
    void SetDevicePaused(bool paused) override;
    void Update(float realDt) override;

    // Enough for many overlapping one-shots; OpenAL Soft mixes up to 256 by default.
    static constexpr size_t MAX_SOURCES = 128;

private:
    struct Device;
    struct Voice {
        VoiceId id = NO_VOICE;
        unsigned source = 0;
        std::shared_ptr<const AudioClip> clip;
    };
    struct Buffer {
        const AudioClip* key = nullptr;
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    explicit OpenALBackend(std::unique_ptr<Device> device);
    const Voice* Find(VoiceId voice) const;
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void Apply(unsigned source, const VoiceParams& params);

    std::unique_ptr<Device> _device;
    std::vector<Voice> _voices;
    std::vector<unsigned> _freeSources;
    size_t _sourceCount = 0;
    std::vector<Buffer> _buffers;
    VoiceId _nextId = 1;
    bool _devicePaused = false;
};

}  // namespace engine
