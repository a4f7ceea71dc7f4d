/*
 * Plays named clips from the sound library on pooled effect players and on one music source. The
 * short PlayEffect overloads only pack their arguments into a SoundEffectSetup; the overload
 * taking the setup does the work: check the toggles, look up the clip, apply the throttle, find or
 * make the player, then configure and start it. `_effects` maps song plus key to a reference that
 * reads empty once its player is destroyed; the player's destroy callback and
 * ClearDestroyedEffectObjects both remove such entries. Awake has to run first, as it creates the
 * library that the clip lookups read.
 */
#include "services/SoundManager.h"

#include <iterator>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "services/QSConfig.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"
#include "services/SoundElement.h"
#include "services/SoundResourcesManager.h"

DF_REFLECT(SoundManager, "SoundManager") {
    type.Base<BaseManager>();
    type.Field("pfSoundElement", &SoundManager::pfSoundElement);
}

void SoundManager::Awake() {
    qsManager()->soundManager = this;
    engine::GameObject& library = engine::GameObject::Create("SoundResourcesManager", &transform());
    // While `_rc` is empty the clip lookups return nullptr, so a sound requested before this point
    // is reported as not found.
    _rc = library.AddComponent<SoundResourcesManager>();
}

// Pitch, loop and the spatial fields keep the defaults of SoundEffectSetup: pitch 1, no loop, no
// parent.
void SoundManager::PlayEffect(const std::string& song, float volume, const std::string& key, float delta) {
    SoundEffectSetup setup;
    setup.volume = volume;
    setup.key = key;
    setup.delta = delta;
    PlayEffect(song, setup);
}

void SoundManager::PlayEffect(const std::string& song, float volume, float pitch, const std::string& key,
                              float delta) {
    SoundEffectSetup setup;
    setup.volume = volume;
    setup.pitch = pitch;
    setup.key = key;
    setup.delta = delta;
    PlayEffect(song, setup);
}

void SoundManager::PlayEffect(const std::string& song, float volume, float pitch, bool loop,
                              const std::string& key, float delta) {
    SoundEffectSetup setup;
    setup.volume = volume;
    setup.pitch = pitch;
    setup.loop = loop;
    setup.key = key;
    setup.delta = delta;
    PlayEffect(song, setup);
}

// The parent is a reference and not optional, so plays through this overload take the spatial
// branch.
void SoundManager::PlayEffect(const std::string& song, float volume, float pitch,
                              engine::Transform& spacialParent, float spacialMaxDistance, bool loop,
                              const std::string& key, float delta) {
    SoundEffectSetup setup;
    setup.volume = volume;
    setup.pitch = pitch;
    setup.spacialParent = spacialParent;
    setup.spacialMaxDistance = spacialMaxDistance;
    setup.loop = loop;
    setup.key = key;
    setup.delta = delta;
    PlayEffect(song, setup);
}

void SoundManager::PlayEffect(const std::string& song, const SoundEffectSetup& setup) {
    // Spatial players die with their parent object, so entries may have emptied since the last
    // request.
    ClearDestroyedEffectObjects();
    if (!CanEffect()) return;
    // Looked up before any player is made, so an unknown name leaves no idle player in the pool.
    const std::shared_ptr<engine::AudioClip> clip = GetEffectAudioClip(song);
    if (!clip) {
        engine::Log::Error(std::string(LOG_PREFIX) + "EFFECT NOT FOUND " + song);
        return;
    }
    // Song "Hit" with key "2" gives "Hit2"; with the empty key it is just "Hit", the form that
    // PauseEffect, StopEffect and GetEffectAudioSource look up.
    const std::string playerKey = song + setup.key;
    const float now = engine::Time::time();
    engine::Ref<SoundElement> player = FindPlayer(playerKey);
    // With a delta of 0.03, a play at 5.00 s blocks its key until 5.03 s. A request at 5.02 s is
    // dropped whole, its volume and pitch included, and does not extend the window.
    if (player && now < player->time) return;
    if (!player) player = MakePlayer(song, playerKey);
    if (!player) return;

    player->time = now + setup.delta;
    engine::AudioSource& source = *player->audioSource;
    source.volume = setup.volume;
    source.pitch = setup.pitch;
    if (setup.spacialParent) {
        engine::Transform& t = player->transform();
        t.SetParent(&*setup.spacialParent, false);
        // Puts the player on the parent's origin, so the sound comes from there.
        t.SetLocalPosition({0, 0, 0});
        source.maxDistance = setup.spacialMaxDistance;
        source.spatialBlend = 1;
        source.rolloffMode = engine::AudioRolloffMode::Custom;
    }
    // This branch sets the source's loop flag, which PauseEffect and UnPauseEffect test before
    // they act.
    if (setup.loop) {
        source.SetClip(clip);
        source.loop = true;
        source.Play();
    } else {
        source.PlayOneShot(clip);
    }
    if (engine::Trace::enabled()) engine::Trace::Write("sound", {{"name", song}});
}

// Returns an empty reference when the template is unusable; the cause is logged here, so
// PlayEffect gives up without a second message.
engine::Ref<SoundElement> SoundManager::MakePlayer(const std::string& song, const std::string& playerKey) {
    if (!pfSoundElement) {
        engine::Log::Error(std::string(LOG_PREFIX) + "no effect-player template (pfSoundElement) is set");
        return {};
    }
    SoundElement* made = engine::Instantiate(pfSoundElement, &transform());
    if (!made || !made->audioSource) {
        engine::Log::Error(std::string(LOG_PREFIX) + "the effect-player template has no audio source");
        // The copy already exists but is not in `_effects` yet, so nothing else would find it
        // again; it has to be destroyed here.
        if (made) engine::Object::Destroy(made->gameObject());
        return {};
    }
    made->gameObject().name = EFFECT_OBJECT_PREFIX + song;
    engine::Ref<SoundManager> self(this);
    engine::Ref<SoundElement> player(made);
    // The callback holds references and not raw pointers, because the manager may be gone by the
    // time a player is destroyed.
    made->onDestroyAction = [self, playerKey, player] {
        // Only its own entry: a newer player may already hold the key.
        if (!self) return;
        auto it = self->_effects.find(playerKey);
        // An entry that already reads empty is removed too, as no live player stands behind it.
        if (it != self->_effects.end() && (!it->second || it->second == player)) self->_effects.erase(it);
    };
    _effects[playerKey] = player;
    return player;
}

bool SoundManager::CanEffect() const {
    const QSManager& root = *qsManager();
    return root.qsConfig->SoundEffect && root.dataManager->GetSoundEffect();
}

// An entry whose player was destroyed counts as absent, so callers need not run the cleanup first.
engine::Ref<SoundElement> SoundManager::FindPlayer(const std::string& playerKey) const {
    auto it = _effects.find(playerKey);
    if (it == _effects.end() || !it->second) return {};
    return it->second;
}

engine::Ref<SoundElement> SoundManager::PlayerOf(const std::string& song) const { return FindPlayer(song); }

void SoundManager::PauseEffect(const std::string& song) {
    engine::Ref<SoundElement> player = PlayerOf(song);
    if (player && player->audioSource && player->audioSource->loop) {
        player->audioSource->Pause();
        return;
    }
    engine::Log::Error(std::string(LOG_PREFIX) + "EFFECT NOT FOUND OR NOT LOOPING " + song);
}

void SoundManager::UnPauseEffect(const std::string& song) {
    engine::Ref<SoundElement> player = PlayerOf(song);
    if (player && player->audioSource && player->audioSource->loop) {
        player->audioSource->UnPause();
        return;
    }
    engine::Log::Error(std::string(LOG_PREFIX) + "EFFECT NOT FOUND OR NOT LOOPING " + song);
}

// There is no loop test here, so a player used for one-shots can be stopped as well.
void SoundManager::StopEffect(const std::string& song) {
    engine::Ref<SoundElement> player = PlayerOf(song);
    if (player && player->audioSource) {
        player->audioSource->Stop();
        return;
    }
    engine::Log::Error(std::string(LOG_PREFIX) + "EFFECT NOT FOUND " + song);
}

engine::Ref<engine::AudioSource> SoundManager::GetEffectAudioSource(const std::string& song) {
    engine::Ref<SoundElement> player = PlayerOf(song);
    if (player && player->audioSource) return player->audioSource;
    engine::Log::Error(std::string(LOG_PREFIX) + "EFFECT NOT FOUND " + song);
    return {};
}

std::shared_ptr<engine::AudioClip> SoundManager::GetEffectAudioClip(const std::string& song) const {
    if (!_rc) return nullptr;
    auto it = _rc->effects.find(song);
    return it == _rc->effects.end() ? nullptr : it->second;
}

std::shared_ptr<engine::AudioClip> SoundManager::GetMusicAudioClip(const std::string& song) const {
    if (!_rc) return nullptr;
    auto it = _rc->musics.find(song);
    return it == _rc->musics.end() ? nullptr : it->second;
}

bool SoundManager::CanMusic() const {
    const QSManager& root = *qsManager();
    return root.qsConfig->SoundMusic && root.dataManager->GetSoundMusic();
}

void SoundManager::PlayMusic(const std::string& song, float volume) {
    if (!CanMusic()) return;
    // Later calls reuse this source and swap its clip, so starting a second track replaces the
    // first.
    if (!_audioSourceMusics) {
        engine::GameObject& holder = engine::GameObject::Create(MUSIC_OBJECT_NAME, &transform());
        engine::AudioSource* source = holder.AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        _audioSourceMusics = source;
    }
    const std::shared_ptr<engine::AudioClip> clip = GetMusicAudioClip(song);
    // Returns before the source is touched, so the current track plays on when the name is
    // unknown.
    if (!clip) {
        engine::Log::Error(std::string(LOG_PREFIX) + "MUSIC NOT FOUND " + song);
        return;
    }
    engine::AudioSource& source = *_audioSourceMusics;
    source.SetClip(clip);
    source.volume = volume;
    source.SetTime(0);
    source.Play();
    if (engine::Trace::enabled()) engine::Trace::Write("sound", {{"name", song}});
}

void SoundManager::PauseMusic() {
    if (_audioSourceMusics) _audioSourceMusics->Pause();
}

// The CanMusic test keeps a general resume, for instance after an advertisement, from bringing
// back music the player has switched off.
void SoundManager::UnPauseMusic() {
    if (_audioSourceMusics && CanMusic()) _audioSourceMusics->UnPause();
}

// The source itself is kept, so the next PlayMusic only has to give it a clip.
void SoundManager::StopMusic() {
    if (_audioSourceMusics) _audioSourceMusics->SetClip(nullptr);
}

// Pausing leaves the clip on the source, so switching music off and on again resumes the same
// track.
void SoundManager::CheckStartStopMusic() {
    if (!_audioSourceMusics) return;
    if (qsManager()->dataManager->GetSoundMusic())
        _audioSourceMusics->UnPause();
    else
        _audioSourceMusics->Pause();
}

// std::erase_if drops the emptied entries in one pass, with no iterator handling, and leaves live
// players in place.
void SoundManager::ClearDestroyedEffectObjects() {
    std::erase_if(_effects, [](const auto& e) { return !e.second; });
}
