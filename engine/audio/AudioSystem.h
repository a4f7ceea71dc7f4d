#pragma once
// The engine's audio: owns the backend and updates every sounding source and the listener in
// the render phase (frame step 9). Made on first use (Engine::Current().Module<AudioSystem>()):
// headless engines use the null backend; windowed ones open the backend and device of the settings
// AudioBackend and AudioDevice (by default OpenAL Soft on the default device) and fall back to
// null, with one log line, when no device opens.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineModule.h"

namespace engine {

class AudioListener;
class AudioSource;

class AudioSystem final : public EngineModule {
public:
    // Declares the settings of this class (from its library's list of types).
    static void DeclareSettings();
    AudioSystem();
    ~AudioSystem() override;

    int ModuleOrder() const override { return 100; }  // after cameras and rendering
    void OnRender() override;

    // Switches to the backend `name` ("openal", "null", or "auto": the first that opens, in that
    // order) on `device` (empty: the default). A backend that cannot open falls back to null with
    // one log line. Every voice of the old backend is stopped.
    void OpenBackend(std::string_view name = "auto", const std::string& device = "");
    AudioBackend& backend() { return *_backend; }
    std::string_view backendName() const { return _backend->name(); }

    // The listener: the first enabled AudioListener, or none (then sounds are heard from the
    // origin, looking along +z).
    AudioListener* listener() const { return _listeners.empty() ? nullptr : _listeners.front(); }
    void ListenerPose(Vector3& position, Quaternion& rotation) const;
    float volume() const { return _volume; }
    void SetVolume(float volume);
    // Pauses the whole device; sources keep their state and go on when it ends.
    bool paused() const { return _paused; }
    void SetPaused(bool paused);
    void SetApplicationPaused(bool paused);

    // Sources that have something on the device.
    size_t soundingSources() const { return _sources.size(); }

private:
    friend class AudioSource;
    friend class AudioListener;
    void Track(AudioSource& source);
    void Untrack(AudioSource& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    void ApplyPause();
    void WarnNoVoice();

    std::unique_ptr<AudioBackend> _backend;
    std::vector<AudioSource*> _sources;
    std::vector<AudioListener*> _listeners;
    float _volume = 1.0f;
    bool _paused = false;
    bool _applicationPaused = false;
    bool _warnedNoVoice = false;
    bool _warnedListeners = false;
};

}  // namespace engine
