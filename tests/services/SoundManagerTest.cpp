/*
 * Checks how the sound manager turns play requests into audio sources and when it declines to. An
 * effect request is looked up by clip name and goes to a player kept under that name plus an
 * optional key; the player is made on first use, reused afterwards and refuses a new start until
 * its hold time has passed. Music has a single looping source, made by the first PlayMusic. Both
 * obey the configuration and the stored toggle. Throttling and playback positions depend on game
 * time, so the tests move it with Frame between calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "services/AdsManager.h"
#include "services/QSDataManager.h"
#include "services/SoundElement.h"
#include "services/SoundManager.h"
#include "services/SoundResourcesManager.h"

using namespace panelstest;

namespace {

// "Door" lasts 0.6 s: every start within these tests still sounds when counted.
constexpr const char* EFFECT = "Door";

// The effect players among the sound manager's children.
int PlayerObjects(const SoundManager& sound) {
    // Direct children are counted by name prefix, so a player placed under another parent, as a
    // spatial one is, does not appear here.
    int n = 0;
    for (const engine::Transform* child : sound.transform().children())
        if (child->gameObject().name.starts_with(SoundManager::EFFECT_OBJECT_PREFIX)) ++n;
    return n;
}

struct SoundTest : ::testing::Test {
    engine::Engine engine;
    QSManager* root = nullptr;
    SoundManager* sound = nullptr;

    // Has to run first in a test: root and sound are null until the tree exists. The frame lets
    // the managers start before the slot is read.
    void Make(const std::function<void(QSConfig&)>& edit = {}) {
        root = &MakeServiceTree(edit);
        engine.Frame(FRAME);
        sound = root->soundManager.TryGet();
        ASSERT_TRUE(sound);
    }
    int Sounding(const std::string& clip) { return Audio().PlayingCount(clip); }
};

TEST_F(SoundTest, TheLibraryHoldsEveryClipOfBothFoldersByName) {
    Make();
    ASSERT_TRUE(sound->resources());
    const auto& effects = sound->resources()->effects;
    for (const char* name :
         {"Drop", "Merge", "Hit", "TowerHit", "Shoot", "Win", "Lose", "Click", "Spawn", "Door", "Death"}) {
        ASSERT_TRUE(effects.count(name)) << name;
        EXPECT_EQ(sound->GetEffectAudioClip(name), effects.at(name));
        EXPECT_GT(effects.at(name)->length(), 0.0f);
    }
    EXPECT_TRUE(sound->GetMusicAudioClip("Home"));
    EXPECT_TRUE(sound->GetMusicAudioClip("Battle"));
    EXPECT_FALSE(sound->GetEffectAudioClip("Home")) << "musics are not effects";
}

TEST(SoundManager, RepeatedPlaysAreThrottledPerPlayerKey) {
    struct Play {
        float after;  // seconds of game time since the previous play
        std::string key;
        float delta;
    };
    struct Case {
        const char* name;
        std::vector<Play> plays;
        int sounding;
        std::vector<std::string> players;  // player keys expected
    };
    // A player that starts at time t with delta d is held until t + d. In the last case the plays
    // fall at 0, 0.1 and 0.25 s with d = 0.2: the first holds the player until 0.2, the second is
    // dropped and the third sounds, giving 2. The dropped play does not extend the hold, or 0.1 +
    // 0.2 would have refused the third. Keys are appended to the clip name, so a and b get the
    // players Doora and Doorb.
    const std::vector<Case> cases = {
        {"0.01 s apart plays once", {{0, "", 0.03f}, {0.01f, "", 0.03f}}, 1, {"Door"}},
        {"0.05 s apart plays twice on one player", {{0, "", 0.03f}, {0.05f, "", 0.03f}}, 2, {"Door"}},
        {"keys a and b do not throttle each other",
         {{0, "a", 0.03f}, {0, "b", 0.03f}},
         2,
         {"Doora", "Doorb"}},
        {"the same key in the same frame plays once", {{0, "a", 0.03f}, {0, "a", 0.03f}}, 1, {"Doora"}},
        {"a longer delta holds the player longer",
         {{0, "", 0.2f}, {0.1f, "", 0.2f}, {0.15f, "", 0.2f}},
         2,
         {"Door"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        QSManager& root = MakeServiceTree();
        e.Frame(FRAME);
        SoundManager& sound = *root.soundManager;
        for (const Play& p : c.plays) {
            if (p.after > 0) e.Frame(p.after);
            sound.PlayEffect(EFFECT, 1, p.key, p.delta);
        }
        EXPECT_EQ(Audio().PlayingCount(EFFECT), c.sounding);
        for (const std::string& key : c.players) EXPECT_TRUE(sound.FindPlayer(key)) << key;
        EXPECT_EQ(PlayerObjects(sound), static_cast<int>(c.players.size()));
    }
}

TEST_F(SoundTest, OnePlayerServesEveryPlayOfAKeyAndCarriesTheRequestsSettings) {
    Make();
    sound->PlayEffect(EFFECT, 0.4f, 1.5f);
    const engine::Ref<SoundElement> first = sound->FindPlayer(EFFECT);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject().name, "AudioSourceEffects-Door");
    EXPECT_TRUE(first->transform().parent() == &sound->transform());
    EXPECT_FLOAT_EQ(first->audioSource->volume, 0.4f);
    EXPECT_FLOAT_EQ(first->audioSource->pitch, 1.5f);
    // The player's time is the end of its hold: now plus the default 0.03 s. The 0.1 s frame that
    // follows passes it, so the second play is accepted.
    EXPECT_FLOAT_EQ(first->time, engine::Time::time() + 0.03f);
    engine.Frame(0.1f);
    sound->PlayEffect(EFFECT, 1.0f);
    EXPECT_TRUE(sound->FindPlayer(EFFECT) == first) << "reused, not made again";
    EXPECT_FLOAT_EQ(first->audioSource->volume, 1.0f);
    EXPECT_EQ(Sounding(EFFECT), 2) << "one-shots overlap on the same player";
}

TEST(SoundManager, NothingPlaysAndNoPlayerIsMadeWithoutEffects) {
    struct Case {
        const char* name;
        bool configured;
        bool toggle;
    };
    // Configuration and stored toggle are switched off one at a time, which shows that either
    // alone is enough to silence effects.
    for (const Case& c : std::vector<Case>{{"toggle off", true, false}, {"not configured", false, true}}) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        QSManager& root = MakeServiceTree([&](QSConfig& config) { config.SoundEffect = c.configured; });
        e.Frame(FRAME);
        root.dataManager->SetSoundEffect(c.toggle);
        root.soundManager->PlayEffect(EFFECT);
        root.soundManager->PlayEffect(EFFECT, 1, 1, true, "loop");
        EXPECT_EQ(Audio().PlayingCount(EFFECT), 0);
        EXPECT_FALSE(root.soundManager->FindPlayer(EFFECT));
        EXPECT_FALSE(root.soundManager->FindPlayer("Doorloop"));
        EXPECT_EQ(PlayerObjects(*root.soundManager), 0);
    }
}

TEST_F(SoundTest, UnknownNamesAndMissingPlayersOnlyLog) {
    Make();
    // Played before the capture so that the log holds the failing calls alone. PauseEffect finds
    // this player but refuses it, as it is not looping.
    sound->PlayEffect(EFFECT);  // a one-shot player under "Door"
    engine::LogCapture log;
    sound->PlayEffect("Nope");
    sound->PauseEffect(EFFECT);
    sound->UnPauseEffect("Nope");
    sound->StopEffect("Nope");
    EXPECT_FALSE(sound->GetEffectAudioSource("Gone"));
    sound->PlayMusic("Nope");
    const std::vector<std::string> expected = {
        "[SOUNDMANAGER] EFFECT NOT FOUND Nope",
        "[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING Door",
        "[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING Nope",
        "[SOUNDMANAGER] EFFECT NOT FOUND Nope",
        "[SOUNDMANAGER] EFFECT NOT FOUND Gone",
        "[SOUNDMANAGER] MUSIC NOT FOUND Nope",
    };
    ASSERT_EQ(log.entries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.entries()[i].message, expected[i]);
        EXPECT_EQ(log.entries()[i].level, engine::LogLevel::Error);
    }
    EXPECT_FALSE(sound->FindPlayer("Nope"));
    EXPECT_EQ(Sounding(EFFECT), 1) << "the one-shot was not paused";
    // PlayMusic makes its source even for an unknown name, so there is one to ask; it has no clip.
    EXPECT_FALSE(sound->musicSource()->clip()) << "an unknown music plays nothing";
}

TEST_F(SoundTest, ALoopingEffectPausesResumesAndStops) {
    Make();
    sound->PlayEffect(EFFECT, 1, 1, true);
    engine::Ref<engine::AudioSource> source = sound->GetEffectAudioSource(EFFECT);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->loop);
    // A looping effect plays through the source's own clip, which gives it a position to pause at
    // and resume from.
    EXPECT_EQ(source->clip(), sound->GetEffectAudioClip(EFFECT));
    engine.Frame(0.2f);
    sound->PauseEffect(EFFECT);
    EXPECT_FALSE(source->isPlaying());
    const float pausedAt = source->time();
    // If the pause failed to hold, 0.2 + 0.2 s would still lie within the 0.6 s clip, so the
    // position could not wrap round and look unchanged.
    engine.Frame(0.2f);
    sound->UnPauseEffect(EFFECT);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), pausedAt, 1e-4) << "resumed where it stopped";
    sound->StopEffect(EFFECT);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SoundTest, ASpatialPlayerFollowsItsParentAndDiesWithIt) {
    Make();
    engine::GameObject& cannon = engine::GameObject::Create("Cannon");
    cannon.transform().SetLocalPosition({4, 2, 0});
    // Given a parent, the player is attached to it in place of the sound manager, and 25 becomes
    // its maxDistance. It takes the cannon's world position, so the sound comes from there.
    sound->PlayEffect(EFFECT, 1, 1, cannon.transform(), 25);
    engine::Ref<SoundElement> player = sound->FindPlayer(EFFECT);
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->transform().parent() == &cannon.transform());
    EXPECT_EQ(player->transform().position(), engine::Vector3(4, 2, 0));
    EXPECT_FLOAT_EQ(player->audioSource->maxDistance, 25);
    EXPECT_FLOAT_EQ(player->audioSource->spatialBlend, 1);
    EXPECT_EQ(player->audioSource->rolloffMode, engine::AudioRolloffMode::Custom);

    // The player goes with its parent. After the frame the Ref held here reads as empty, and
    // FindPlayer must not return the dead player, so that the key is free for a new one.
    engine::Object::Destroy(cannon);
    engine.Frame(FRAME);
    EXPECT_FALSE(player);
    EXPECT_FALSE(sound->FindPlayer(EFFECT));
    sound->PlayEffect(EFFECT);
    engine::Ref<SoundElement> fresh = sound->FindPlayer(EFFECT);
    ASSERT_TRUE(fresh) << "a new player takes the key";
    EXPECT_TRUE(fresh->transform().parent() == &sound->transform());
}

struct MusicTest : SoundTest {
    engine::Ref<engine::AudioSource> Music() { return sound->musicSource(); }
};

TEST_F(MusicTest, PlaysFromTheStartOnOneLoopingSource) {
    Make();
    EXPECT_FALSE(Music()) << "no source before the first PlayMusic";
    sound->PauseMusic();
    sound->UnPauseMusic();  // nothing to act on
    sound->PlayMusic("Home");
    ASSERT_TRUE(Music());
    EXPECT_EQ(Music()->gameObject().name, "AudioSourceMusics");
    EXPECT_TRUE(Music()->loop);
    EXPECT_FLOAT_EQ(Music()->volume, 0.5f);
    engine.Frame(0.3f);
    engine.Frame(0.3f);
    EXPECT_GT(Music()->time(), 0.2f);
    // Changing the track starts from 0, not from the position Home had reached, and the given
    // volume replaces the default 0.5.
    sound->PlayMusic("Battle", 0.8f);
    EXPECT_EQ(Music()->clip(), sound->GetMusicAudioClip("Battle"));
    EXPECT_FLOAT_EQ(Music()->volume, 0.8f);
    EXPECT_NEAR(Music()->time(), 0, 1e-4);
    EXPECT_TRUE(Music()->isPlaying());
    sound->StopMusic();
    EXPECT_FALSE(Music()->clip());
    EXPECT_TRUE(Music()) << "the source stays";
}

TEST_F(MusicTest, FollowsTheStoredToggle) {
    Make();
    sound->PlayMusic("Home");
    engine.Frame(0.5f);
    engine.Frame(0.5f);
    root->dataManager->ToggleSoundMusic();
    // CheckStartStopMusic applies the stored toggle to the source; UnPauseMusic and PlayMusic
    // consult the toggle as well, as the later steps show.
    sound->CheckStartStopMusic();
    EXPECT_FALSE(Music()->isPlaying()) << "paused at once";
    const float stoppedAt = Music()->time();
    engine.Frame(1.0f);
    sound->UnPauseMusic();
    EXPECT_FALSE(Music()->isPlaying())
        << "an advertisement closing does not resume music the player switched off";
    root->dataManager->ToggleSoundMusic();
    sound->CheckStartStopMusic();
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_NEAR(Music()->time(), stoppedAt, 1e-4) << "resumed where it stopped";
    // Battle is playing when music is switched off, so an accepted request for Home would show as
    // a changed clip.
    sound->PlayMusic("Battle");
    root->dataManager->SetSoundMusic(false);
    sound->PlayMusic("Home");
    EXPECT_EQ(Music()->clip(), sound->GetMusicAudioClip("Battle"))
        << "PlayMusic does nothing while music is off";
}

TEST_F(MusicTest, MusicOffInTheConfigurationIsNeverResumed) {
    Make();
    sound->PlayMusic("Home");
    sound->PauseMusic();
    // Changed while the stored toggle stays on, so the refusal to resume can come from the
    // configuration alone.
    root->qsConfig->SoundMusic = false;
    ASSERT_TRUE(root->dataManager->GetSoundMusic());
    sound->UnPauseMusic();
    EXPECT_FALSE(Music()->isPlaying());
    EXPECT_FALSE(sound->CanMusic());
}

TEST_F(MusicTest, PausesWhileAnInterstitialCoversTheScreen) {
    // An interval of 0 keeps the time between advertisements from refusing the second request.
    Make([](QSConfig& config) { config.InterstitialInterval = 0; });
    AdsManager& ads = *root->adsManager;
    sdk::ScriptedMediation& sdk = Mediation();
    sdk.FireInitialized();
    engine.Frame(FRAME);
    sdk.FireLoaded(sdk::AdFormat::Interstitial, ads.GetInterstitialKey());
    engine.Frame(FRAME);
    sound->PlayMusic("Home");
    engine.Frame(FRAME);

    ads.ShowInterstitial({}, -1, false);  // the first request of a run is refused
    ASSERT_TRUE(ads.ShowInterstitial({}, -1, false));
    // The music stops with the accepted request, before the SDK reports the advertisement as
    // displayed.
    EXPECT_FALSE(Music()->isPlaying());
    sdk.FireDisplayed(sdk::AdFormat::Interstitial, ads.GetInterstitialKey());
    engine.Frame(FRAME);
    EXPECT_FALSE(Music()->isPlaying());
    sdk.FireHidden(sdk::AdFormat::Interstitial, ads.GetInterstitialKey());
    engine.Frame(FRAME);
    EXPECT_TRUE(Music()->isPlaying()) << "the closed advertisement gives the music back";
}

}  // namespace

namespace {

// The names of the "sound" lines traced while `act` runs.
std::vector<std::string> Traced(const std::function<void()>& act) {
    std::vector<std::string> names;
    engine::Trace::SetListener([&](const engine::Trace::Json& line) {
        if (line.value("event", "") == "sound") names.push_back(line.value("name", ""));
    });
    act();
    // The listener refers to the local names, so it is removed before the function returns.
    engine::Trace::SetListener(nullptr);
    return names;
}

TEST_F(SoundTest, OnlyWhatReallyPlaysGoesToTheTrace) {
    Make();
    using Names = std::vector<std::string>;
    // Of four calls two sound: the first and the one under key "other", which has its own player.
    // The trace gives the clip name, not the player key, so both appear as Door.
    EXPECT_EQ(Traced([&] {
                  sound->PlayEffect(EFFECT);
                  sound->PlayEffect(EFFECT);  // throttled: dropped
                  sound->PlayEffect("NoSuchEffect");
                  sound->PlayEffect(EFFECT, 1, "other");
              }),
              (Names{EFFECT, EFFECT}));
    EXPECT_EQ(Traced([&] { sound->PlayMusic("Home"); }), Names{"Home"});
    EXPECT_EQ(Traced([&] { sound->PlayMusic("NoSuchMusic"); }), Names{});

    root->dataManager->SetSoundEffect(false);
    root->dataManager->SetSoundMusic(false);
    // Lets the 0.03 s hold of the earlier plays run out, so the silence that follows is due to the
    // toggles and not to throttling.
    engine.Frame(0.1f);
    EXPECT_EQ(Traced([&] {
                  sound->PlayEffect(EFFECT);
                  sound->PlayMusic("Battle");
              }),
              Names{})
        << "switched off, nothing plays and nothing is traced";
}

}  // namespace
