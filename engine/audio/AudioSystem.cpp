/*
 * Picks and owns the sound backend and keeps it in step with the scene. Sources enter the list
 * when they start a sound, and OnRender advances the backend, then refreshes each listed source
 * against the listener's pose and drops those that have gone quiet. Volume and the two pause flags
 * are stored here as well as sent on, so that they outlast a change of backend. The lists hold
 * plain pointers: sources and listeners must take themselves out before they die.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/backend/capture/CaptureAudioBackend.h"
#include "engine/audio/backend/null/NullAudioBackend.h"
#include "engine/audio/backend/openal/OpenALBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace engine {

namespace {

// Fits the null backend to the signature of the table; it needs no device and reports no error.
std::unique_ptr<AudioBackend> CreateNull(const std::string&, std::string*) {
    return NullAudioBackend::Create();
}

constexpr const char* CAPTURE_SETTING = "AudioCaptureFile";

// The device name is ignored: the target of a capture is a file, taken from its own setting.
std::unique_ptr<AudioBackend> CreateCapture(const std::string&, std::string* error) {
    return CaptureAudioBackend::Create(Settings::GetString(CAPTURE_SETTING), error);
}

// In order of preference; "auto" takes the first that opens.
struct BackendChoice {
    std::string_view name;
    std::unique_ptr<AudioBackend> (*create)(const std::string& device, std::string* error);
};
// The order is the order of trial for "auto", so null has to stay behind the real device and ahead
// of capture.
constexpr BackendChoice BACKENDS[] = {
    {"openal", &OpenALBackend::Create},
    {"null", &CreateNull},
    // Only when asked for by name: it writes a file instead of sounding.
    {"capture", &CreateCapture},
};

constexpr const char* BACKEND_SETTING = "AudioBackend";
constexpr const char* DEVICE_SETTING = "AudioDevice";

}  // namespace

void AudioSystem::DeclareSettings() {
    Settings::Declare(BACKEND_SETTING, "auto",
                      "sound output: auto, openal, null or capture (headless runs: null or capture)");
    Settings::Declare(DEVICE_SETTING, "", "OpenAL device to open; empty: the default device");
    Settings::Declare(CAPTURE_SETTING, "",
                      "WAV file that the capture backend (AudioBackend=capture) mixes the sound into");
}

AudioSystem::AudioSystem() {
    // Without a current engine there are no engine settings to read, so that case counts as
    // headless.
    const bool headless = !Engine::HasCurrent() || Engine::Current().settings().headless;
    // Headless runs have no device; they may still capture their sound to a file.
    if (headless)
        OpenBackend(Settings::GetString(BACKEND_SETTING) == "capture" ? "capture" : "null");
    else
        OpenBackend(Settings::GetString(BACKEND_SETTING), Settings::GetString(DEVICE_SETTING));
}

AudioSystem::~AudioSystem() {
    // Detach and not ReleaseVoices: the backend goes down with this object, and ReleaseVoices
    // would erase from the list during the loop. Sources that live on then hold no stale ids.
    for (AudioSource* s : _sources) s->Detach();
}

void AudioSystem::OpenBackend(std::string_view name, const std::string& device) {
    // Walks a copy, since ReleaseVoices untracks each source and so erases from _sources. On the
    // constructor's call there is no backend yet and nothing to release.
    if (_backend)
        for (AudioSource* s : std::vector<AudioSource*>(_sources)) s->ReleaseVoices(*this);
    _sources.clear();
    // The old backend closes before the new one opens. A capture writes its file at this point,
    // and an output device is not held twice.
    _backend.reset();

    std::string failures;
    std::string_view opened;
    for (const BackendChoice& choice : BACKENDS) {
        if (name != "auto" && name != choice.name) continue;
        std::string error;
        _backend = choice.create(device, &error);
        if (_backend) {
            opened = choice.name;
            break;
        }
        // Collects the reason of each failed try, joined as "name: reason; name: reason" for the
        // one warning below.
        failures += (failures.empty() ? "" : "; ") + std::string(choice.name) + ": " + error;
    }
    if (!_backend) {
        // A try that fails leaves its text in failures, so empty text here means that no entry had
        // this name.
        if (failures.empty()) failures = "unknown audio backend '" + std::string(name) + "'";
        opened = "null";
        _backend = NullAudioBackend::Create();
    }
    // Also when "auto" fell through to a later backend: a silent game should say why.
    if (!failures.empty())
        Log::Warning("audio: " + failures + "; using the " + std::string(opened) + " backend" +
                     (opened == "null" ? " (no sound)" : ""));
    // A new backend knows nothing of the earlier volume and pause, so both are sent again.
    _backend->SetMasterGain(_volume);
    ApplyPause();
}

void AudioSystem::ListenerPose(Vector3& position, Quaternion& rotation) const {
    if (const AudioListener* l = listener()) {
        position = l->transform().position();
        rotation = l->transform().rotation();
    } else {
        position = Vector3(0.0f);
        // The identity rotation; w comes first in this constructor.
        rotation = Quaternion(1, 0, 0, 0);
    }
}

void AudioSystem::OnRender() {
    const float dt = Engine::HasCurrent() ? Engine::Current().unscaledDeltaTime() : 0.0f;
    // The backend moves on before the sources are refreshed, so a voice that ends in this step is
    // seen as stopped and released in the same frame. The unscaled time keeps sound running when
    // game time is slowed.
    _backend->Update(dt);
    Vector3 position;
    Quaternion rotation;
    ListenerPose(position, rotation);
    for (size_t i = 0; i < _sources.size();) {
        if (_sources[i]->Refresh(*_backend, position, rotation)) {
            ++i;
        } else {
            // The last source fills the gap and i stays put, so the moved one is refreshed too.
            // Order in this list does not matter.
            _sources[i] = _sources.back();
            _sources.pop_back();
        }
    }
}

void AudioSystem::SetVolume(float volume) {
    // Stores the clamped value, so volume() reports 1 after a call with 1.5.
    _volume = std::clamp(volume, 0.0f, 1.0f);
    _backend->SetMasterGain(_volume);
}

void AudioSystem::SetPaused(bool paused) {
    _paused = paused;
    ApplyPause();
}

void AudioSystem::SetApplicationPaused(bool paused) {
    _applicationPaused = paused;
    ApplyPause();
}

// The two reasons to pause are kept apart: when the application resumes, a pause set by the game
// still holds.
void AudioSystem::ApplyPause() { _backend->SetDevicePaused(_paused || _applicationPaused); }

// Warns once in the life of the system, as a full device could otherwise log at each new sound.
void AudioSystem::WarnNoVoice() {
    if (_warnedNoVoice) return;
    _warnedNoVoice = true;
    Log::Warning("audio: no free voice on the device; some sounds are dropped");
}

void AudioSystem::Track(AudioSource& source) {
    // A source listed twice would be refreshed twice per frame, and its second entry could outlast
    // its voices.
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
}

void AudioSystem::Untrack(AudioSource& source) { std::erase(_sources, &source); }

void AudioSystem::AddListener(AudioListener& listener) {
    // Keeps the list free of duplicates and in order of enabling; the front one is heard. Erasing
    // keeps that order, so the next oldest takes over when the first is disabled.
    if (std::find(_listeners.begin(), _listeners.end(), &listener) != _listeners.end()) return;
    _listeners.push_back(&listener);
    if (_listeners.size() > 1 && !_warnedListeners) {
        _warnedListeners = true;
        Log::Warning("audio: more than one enabled AudioListener; sounds are heard from the first",
                     &listener);
    }
}

void AudioSystem::RemoveListener(AudioListener& listener) { std::erase(_listeners, &listener); }

}  // namespace engine
