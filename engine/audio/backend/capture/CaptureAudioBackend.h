#pragma once
// A backend that mixes what plays into a file instead of a device: every voice's samples, at its
// gain and pitch, into one mono 16-bit track at CAPTURE_RATE, advanced by real frame time like
// the null backend, and written as a WAV file when the backend closes. Headless runs on the
// manual clock thus give the exact sound of the run, frame for frame, at any speed.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/backend/null/NullAudioBackend.h"

namespace engine {

class CaptureAudioBackend final : public AudioBackend {
public:
    static constexpr int CAPTURE_RATE = 22050;

    // Writes to `path` when closed; nullptr (with `error`) when `path` is empty.
    static std::unique_ptr<AudioBackend> Create(const std::string& path, std::string* error);
    explicit CaptureAudioBackend(std::string path);
    ~CaptureAudioBackend() override;

    std::string_view name() const override { return "capture"; }
    VoiceId Start(std::shared_ptr<const AudioClip> clip, bool loop, double offset,
                  const VoiceParams& params) override {
        return _voices.Start(std::move(clip), loop, offset, params);
    }
    void Set(VoiceId voice, const VoiceParams& params) override { _voices.Set(voice, params); }
    void SetLoop(VoiceId voice, bool loop) override { _voices.SetLoop(voice, loop); }
    void Pause(VoiceId voice) override { _voices.Pause(voice); }
    void Resume(VoiceId voice) override { _voices.Resume(voice); }
    void Stop(VoiceId voice) override { _voices.Stop(voice); }
    VoiceState State(VoiceId voice) const override { return _voices.State(voice); }
    double Time(VoiceId voice) const override { return _voices.Time(voice); }
    void Seek(VoiceId voice, double seconds) override { _voices.Seek(voice, seconds); }
    void SetMasterGain(float gain) override { _voices.SetMasterGain(gain); }
    void SetDevicePaused(bool paused) override { _voices.SetDevicePaused(paused); }
    void Update(float realDt) override;

    // The mix so far, in [-1, 1].
    const std::vector<float>& mix() const { return _mix; }
    // Writes the mix as a 16-bit mono WAV file; false when the file cannot be written.
    bool Write() const;

private:
    void MixVoice(const NullAudioBackend::Voice& v, size_t from, size_t frames);

    std::string _path;
    NullAudioBackend _voices;  // keeps play state and times; this backend only adds the mixing
    std::vector<float> _mix;
    double _pending = 0;  // output frames owed, fractional
};

}  // namespace engine
