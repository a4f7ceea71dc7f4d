#pragma once
// The sound service: named sound effects and one music track.
//
// Effects: each play goes to a player (a SoundElement made from `pfSoundElement`, a child of
// this object) kept under the key "<effect><setup key>" and reused for the rest of the run; a
// player does not start again within `delta` seconds of game time of its last start, so a
// request inside that window is dropped. Nothing plays unless the configuration has sound
// effects and the player's effects toggle is on. A spatial player hangs under its parent
// object and dies with it.
//
// Music: one looping source, "AudioSourceMusics", made by the first PlayMusic. It plays only
// while the configuration has music and the player's music toggle is on (CanMusic); the ads
// manager pauses it over full-screen advertisements and the settings panel follows the toggle
// with CheckStartStopMusic. Pausing and resuming before the first PlayMusic do nothing.
//
// Unknown names log "[SOUNDMANAGER] ..." errors and change nothing.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "services/BaseManager.h"
#include "services/SoundEffectSetup.h"

class SoundElement;
class SoundResourcesManager;

class SoundManager : public BaseManager {
public:
    DF_REFLECTED(SoundManager);
    static constexpr int EXECUTION_ORDER = -13;

    static constexpr const char* LOG_PREFIX = "[SOUNDMANAGER] ";
    static constexpr const char* EFFECT_OBJECT_PREFIX = "AudioSourceEffects-";
    static constexpr const char* MUSIC_OBJECT_NAME = "AudioSourceMusics";

    // The effect-player template (a SoundElement on its root), set on the service template.
    std::shared_ptr<SoundElement> pfSoundElement;

    void PlayEffect(const std::string& song, float volume = 1, const std::string& key = "",
                    float delta = 0.03f);
    void PlayEffect(const std::string& song, float volume, float pitch, const std::string& key = "",
                    float delta = 0.03f);
    void PlayEffect(const std::string& song, float volume, float pitch, bool loop,
                    const std::string& key = "", float delta = 0.03f);
    void PlayEffect(const std::string& song, float volume, float pitch, engine::Transform& spacialParent,
                    float spacialMaxDistance, bool loop = false, const std::string& key = "",
                    float delta = 0.03f);
    // The request as a whole.
    void PlayEffect(const std::string& song, const SoundEffectSetup& setup);

    // These act on the player of `song` with the empty key. Pause and UnPause need a looping one.
    void PauseEffect(const std::string& song);
    void UnPauseEffect(const std::string& song);
    void StopEffect(const std::string& song);
    // Empty (and logged) when there is no such player.
    engine::Ref<engine::AudioSource> GetEffectAudioSource(const std::string& song);

    // The loaded clip of that name; nullptr for a name that was not loaded.
    std::shared_ptr<engine::AudioClip> GetEffectAudioClip(const std::string& song) const;
    std::shared_ptr<engine::AudioClip> GetMusicAudioClip(const std::string& song) const;

    // The configuration has music and the player's music toggle is on.
    bool CanMusic() const;
    // Starts `song` from its beginning on the music source (made on the first call).
    void PlayMusic(const std::string& song, float volume = 0.5f);
    void PauseMusic();
    // Resumes only while CanMusic().
    void UnPauseMusic();
    // Takes the clip off the music source.
    void StopMusic();
    // Resumes the music when the stored toggle is on, pauses it when off.
    void CheckStartStopMusic();

    // Forgets players that were destroyed.
    void ClearDestroyedEffectObjects();

    // The library, the music source and the player under a full key ("Hit" + key), for tests
    // and tools; empty when absent.
    const engine::Ref<SoundResourcesManager>& resources() const { return _rc; }
    const engine::Ref<engine::AudioSource>& musicSource() const { return _audioSourceMusics; }
    engine::Ref<SoundElement> FindPlayer(const std::string& playerKey) const;

protected:
    void Awake() override;

private:
    bool CanEffect() const;
    // The player stored under `song`, or empty.
    engine::Ref<SoundElement> PlayerOf(const std::string& song) const;
    engine::Ref<SoundElement> MakePlayer(const std::string& song, const std::string& playerKey);

    engine::Ref<engine::AudioSource> _audioSourceMusics;
    std::map<std::string, engine::Ref<SoundElement>> _effects;
    engine::Ref<SoundResourcesManager> _rc;
};
