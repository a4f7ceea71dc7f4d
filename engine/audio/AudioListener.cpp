/*
 * Passes volume, pause and registration on to the engine's AudioSystem, which holds the state, so
 * the static calls need no listener in the scene.
 */
#include "engine/audio/AudioListener.h"

#include "engine/assets/Reflect.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

DF_REFLECT(AudioListener, "AudioListener") { type.Base<Behaviour>(); }

namespace {
AudioSystem& System() { return Engine::Current().Module<AudioSystem>(); }
}  // namespace

float AudioListener::volume() { return System().volume(); }
void AudioListener::SetVolume(float volume) { System().SetVolume(volume); }
bool AudioListener::pause() { return System().paused(); }
void AudioListener::SetPause(bool paused) { System().SetPaused(paused); }

void AudioListener::OnEnable() { System().AddListener(*this); }

void AudioListener::OnDisable() {
    // Looks the system up without demanding one: with no audio system there is no list to leave.
    if (auto* sys = Engine::Current().FindModule<AudioSystem>()) sys->RemoveListener(*this);
}

void AudioListener::OnApplicationPause(bool paused) { System().SetApplicationPaused(paused); }

}  // namespace engine
