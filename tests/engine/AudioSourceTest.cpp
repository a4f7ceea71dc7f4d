/*
 * Tests AudioSource through the null backend, whose voices can be inspected and whose clock moves
 * only with the engine's frames. A test sets up a source, steps the engine by fixed amounts and
 * compares playback time, voice count and voice parameters with values worked out by hand. Play,
 * Pause and Stop act on the source at once, while changed fields such as volume or pitch reach the
 * voice at the next frame. A sound does not advance in the frame it starts in, so timings count
 * one frame less than was run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/backend/null/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// A mono clip of `seconds` of silence at 1 kHz: long enough to watch, short enough to end.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    // At 1000 Hz one sample is one millisecond, so a length of 0.5 s gives exactly 500 samples.
    return AudioClip::Create(name, 1, 1000, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 0));
}

class AudioSourceTest : public ::testing::Test {
protected:
    NullAudioBackend& Null() {
        // An Engine built with default settings ends up on the null backend, which is what makes
        // this cast succeed.
        auto* null = dynamic_cast<NullAudioBackend*>(&engine.Module<AudioSystem>().backend());
        EXPECT_NE(null, nullptr);
        return *null;
    }
    AudioSource& Source(const char* name = "Speaker") {
        // Every call creates a new object, even under a name used before.
        return *GameObject::Create(name).AddComponent<AudioSource>();
    }
    Engine engine;
};

TEST_F(AudioSourceTest, HeadlessEngineUsesTheNullBackend) {
    EXPECT_EQ(engine.Module<AudioSystem>().backendName(), "null");
}

TEST_F(AudioSourceTest, PlayPauseUnPauseStopFollowRealFrameTime) {
    AudioSource& source = Source();
    source.SetClip(Clip("Music", 10.0f));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    engine.Frame(0.25f);  // the frame it started in
    // Two frames of 0.25 s give a time of 0.25 s, since the first adds nothing.
    engine.Frame(0.25f);
    EXPECT_NEAR(source.time(), 0.25f, 1e-4f);

    // Stopping game time does not stop sound.
    Time::SetTimeScale(0.0f);
    engine.Frame(0.25f);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);

    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    engine.Frames(3, 0.25f);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);

    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    engine.Frame(0.25f);
    EXPECT_NEAR(source.time(), 0.75f, 1e-4f);

    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    // Stop rewinds, so zero is compared exactly; Pause above kept the position at 0.5.
    EXPECT_EQ(source.time(), 0.0f);
    engine.Frame(0.25f);
    EXPECT_TRUE(Null().voices().empty());
    EXPECT_EQ(engine.Module<AudioSystem>().soundingSources(), 0u);
}

TEST_F(AudioSourceTest, ClipEndsUnlessLooping) {
    struct Case {
        bool loop;
        bool playingAfter;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.loop ? "looping" : "once");
        AudioSource& source = Source();
        source.loop = c.loop;
        source.SetClip(Clip("Hit", 1.0f));
        source.Play();
        // The single play passes its end at 1.0 s. The looping one wraps round and stands at 1.25
        // - 1.0 = 0.25 s.
        engine.Frames(6, 0.25f);  // 1.25 s after the starting frame
        EXPECT_EQ(source.isPlaying(), c.playingAfter);
        if (c.loop) {
            EXPECT_NEAR(source.time(), 0.25f, 1e-4f);
            // Looping can be switched off while it plays: the clip then ends.
            source.loop = false;
            // From 0.25 s four more frames lead to 1.25 s, past the end of the clip.
            engine.Frames(4, 0.25f);
            EXPECT_FALSE(source.isPlaying());
        }
        source.Stop();
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainSound) {
    AudioSource& source = Source();
    auto music = Clip("Music", 10.0f);
    auto hit = Clip("Hit", 1.0f);
    source.SetClip(music);
    source.Play();
    source.PlayOneShot(hit);
    engine.Frame(0.25f);
    source.PlayOneShot(hit, 0.5f);
    engine.Frame(0.25f);
    source.PlayOneShot(hit);
    // PlayingCount sees a new voice straight after PlayOneShot, before any frame has run.
    EXPECT_EQ(Null().PlayingCount("Hit"), 3);
    EXPECT_EQ(Null().PlayingCount("Music"), 1);

    // Each one-shot ends on its own; the main sound goes on.
    engine.Frames(3, 0.25f);  // the first has played 1 s
    EXPECT_EQ(Null().PlayingCount("Hit"), 2);
    // The second hit started one frame after the first and the third two frames after it. They now
    // stand at 0.75 s and 0.5 s, so these two frames take both to 1 s or beyond.
    engine.Frames(2, 0.25f);
    EXPECT_EQ(Null().PlayingCount("Hit"), 0);
    EXPECT_TRUE(source.isPlaying());

    // Pause and Stop take the one-shots with them.
    source.PlayOneShot(hit);
    source.Pause();
    EXPECT_EQ(Null().PlayingCount("Hit"), 0);
    EXPECT_FALSE(source.isPlaying());
    source.UnPause();
    EXPECT_EQ(Null().PlayingCount("Hit"), 1);
    source.Stop();
    EXPECT_EQ(Null().PlayingCount("Hit") + Null().PlayingCount("Music"), 0);
}

TEST_F(AudioSourceTest, OneShotAloneKeepsTheSourcePlaying) {
    AudioSource& source = Source();
    source.PlayOneShot(Clip("Hit", 0.5f));
    EXPECT_TRUE(source.isPlaying());
    // One starting frame and two of 0.25 s bring the clip exactly to its end at 0.5 s, which
    // already counts as finished.
    engine.Frames(3, 0.25f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(Null().voices().empty());
}

TEST_F(AudioSourceTest, SettingsReachTheVoiceAtTheAudioUpdate) {
    AudioSource& source = Source();
    source.SetClip(Clip("Music", 10.0f));
    source.Play();
    engine.Frame(0.1f);
    source.volume = 0.5f;
    source.pitch = 2.0f;
    engine.Frame(0.1f);
    // With a single source playing one sound, its voice is the first; at() throws if there is
    // none.
    const auto& voice = Null().voices().at(0);
    EXPECT_FLOAT_EQ(voice.params.gain, 0.5f);
    EXPECT_NEAR(source.time(), 0.1f, 1e-4f);  // the new pitch holds from this update on
    source.mute = true;
    engine.Frame(0.1f);
    // Muting sets the gain to zero but keeps the voice running, so unmuting would resume at the
    // right place.
    EXPECT_FLOAT_EQ(Null().voices().at(0).params.gain, 0.0f);
    EXPECT_NEAR(source.time(), 0.3f, 1e-4f);  // twice the real time
    EXPECT_TRUE(source.isPlaying());

    AudioListener::SetVolume(0.25f);
    // The listener's volume goes to the backend as a master gain without waiting for a frame, and
    // stays apart from the gain of each voice.
    EXPECT_FLOAT_EQ(Null().masterGain(), 0.25f);
    AudioListener::SetPause(true);
    engine.Frame(0.1f);
    EXPECT_NEAR(source.time(), 0.3f, 1e-4f);  // the device is held
    // Holding the device differs from pausing a source: time stands still, yet the source still
    // counts as playing.
    EXPECT_TRUE(source.isPlaying());
    AudioListener::SetPause(false);
    engine.Frame(0.1f);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
}

TEST_F(AudioSourceTest, MinimisedAppHoldsTheDeviceThroughTheListener) {
    // The listener component passes the application's pause on to the audio device, so the scene
    // needs one.
    GameObject::Create("Camera").AddComponent<AudioListener>();
    AudioSource& source = Source();
    source.SetClip(Clip("Music", 10.0f));
    source.Play();
    engine.Frame(0.1f);
    engine.SetApplicationPaused(true);
    engine.Frames(5, 0.1f);
    // The frame before the pause was the starting frame, so the position is still zero after five
    // held frames.
    EXPECT_NEAR(source.time(), 0.0f, 1e-4f);
    engine.SetApplicationPaused(false);
    engine.Frame(0.1f);
    EXPECT_NEAR(source.time(), 0.1f, 1e-4f);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, RolloffModesAttenuateByDistance) {
    AudioSource& source = Source();
    source.minDistance = 1.0f;
    source.maxDistance = 11.0f;
    struct Case {
        AudioRolloffMode mode;
        float distance;
        float gain;
    };
    // Logarithmic gain is minDistance / distance, 1 / 4 = 0.25 at 4 m, and full inside
    // minDistance. Linear gain falls from minDistance to maxDistance: (11 - 6) / (11 - 1) = 0.5 at
    // 6 m.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 0.5f, 1.0f},
        {AudioRolloffMode::Logarithmic, 4.0f, 0.25f},
        {AudioRolloffMode::Logarithmic, 50.0f, 1.0f / 11.0f},  // held at maxDistance
        {AudioRolloffMode::Linear, 1.0f, 1.0f},
        {AudioRolloffMode::Linear, 6.0f, 0.5f},
        {AudioRolloffMode::Linear, 20.0f, 0.0f},
        // The custom curve below: 1 up to a fifth of maxDistance, then down to 0.2 at maxDistance.
        {AudioRolloffMode::Custom, 1.1f, 1.0f},
        {AudioRolloffMode::Custom, 6.6f, 0.6f},
        {AudioRolloffMode::Custom, 30.0f, 0.2f},
    };
    // Key times are fractions of maxDistance. At 6.6 m the time is 6.6 / 11 = 0.6, halfway between
    // the last two keys, so the gain is halfway between 1 and 0.2.
    source.customRolloff.keys = {{0.0f, 1.0f}, {0.2f, 1.0f}, {1.0f, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " at " << c.distance);
        source.rolloffMode = c.mode;
        // Attenuation works from the source's fields alone; no clip, listener or frame is needed.
        EXPECT_NEAR(source.Attenuation(c.distance), c.gain, 1e-5f);
    }
}

TEST_F(AudioSourceTest, SpatialBlendMixesDistanceGainAndDirection) {
    auto& cameraObject = GameObject::Create("Camera");
    cameraObject.AddComponent<AudioListener>();
    cameraObject.transform().SetPosition({0, 0, -10});
    AudioSource& source = Source();
    source.transform().SetPosition({10, 0, -10});  // 10 m to the listener's right
    source.rolloffMode = AudioRolloffMode::Linear;
    source.minDistance = 0.0f;
    source.maxDistance = 20.0f;
    source.loop = true;
    source.SetClip(Clip("Engine", 1.0f));

    struct Case {
        float blend;
        float gain;
        bool heardFromTheRight;
    };
    // At 10 m of 20 the linear rolloff gives 0.5. The blend mixes it with the full gain of a flat
    // sound, so 0.5 gives 0.5 * 1 + 0.5 * 0.5 = 0.75.
    for (const Case c : {Case{0.0f, 1.0f, false}, Case{1.0f, 0.5f, true}, Case{0.5f, 0.75f, true}}) {
        SCOPED_TRACE(c.blend);
        source.spatialBlend = c.blend;
        source.Play();
        engine.Frame(0.02f);
        const auto& params = Null().voices().at(0).params;
        EXPECT_NEAR(params.gain, c.gain, 1e-5f);
        // The direction is relative to the listener, with positive x to its right.
        EXPECT_EQ(params.direction.x > 0.1f, c.heardFromTheRight);
        // A fully flat sound must have no direction at all, hence the exact comparison with zero.
        if (c.blend == 0.0f) {
            EXPECT_EQ(params.direction, Vector3(0.0f));
        }
    }
    // Turning the listener around puts the sound on its left.
    cameraObject.transform().SetEulerAngles({0, 180, 0});
    // No new Play is needed: the direction of a running voice is worked out again in the frame.
    // The blend is still 0.5 from the last case.
    engine.Frame(0.02f);
    EXPECT_LT(Null().voices().at(0).params.direction.x, -0.1f);
}

TEST_F(AudioSourceTest, TemplatesConfigureSourcesByFieldName) {
    const TypeInfo* type = TypeRegistry::Current().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(TypeRegistry::Current().Find("AudioListener"), nullptr);
    auto* source = dynamic_cast<AudioSource*>(type->addComponent(GameObject::Create("Effect")));
    ASSERT_NE(source, nullptr);
    const Json fields = Json::parse(R"({"volume": 0.5, "loop": true, "playOnAwake": false, "spatialBlend": 1,
        "maxDistance": 10, "rolloffMode": "Custom",
        "customRolloff": {"keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]}})");
    LoadContext ctx;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const TypeInfo* owner = nullptr;
        // FindField also reports the type that declares the field, which may be a base class. The
        // source pointer must be cast to that type before read can write through it.
        const FieldInfo* field = type->FindField(it.key(), &owner);
        ASSERT_NE(field, nullptr) << it.key();
        field->read(owner->cast(source), it.value(), ctx);
    }
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_TRUE(source->loop);
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_EQ(source->rolloffMode, AudioRolloffMode::Custom);
    // With maxDistance 10, 2.5 m is time 0.25, halfway down from 1 to 0. At 7 m the time 0.7 lies
    // beyond the last key, whose value 0 is held.
    EXPECT_FLOAT_EQ(source->Attenuation(2.5f), 0.5f);
    EXPECT_FLOAT_EQ(source->Attenuation(7.0f), 0.0f);
    // An enum name that is not known must throw and not quietly pick a mode.
    EXPECT_THROW(type->FindField("rolloffMode")->read(source, "Cubic", ctx), FieldError);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    auto& go = GameObject::Create("Jukebox");
    // Deactivated before the component is added, so that the clip can be set before playOnAwake
    // takes effect.
    go.SetActive(false);
    auto* source = go.AddComponent<AudioSource>();
    source->SetClip(Clip("Music", 10.0f));
    EXPECT_FALSE(source->isPlaying());
    go.SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    go.SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // No frame has run since SetActive(false), so disabling must release the voice at once.
    EXPECT_TRUE(Null().voices().empty());
}

TEST_F(AudioSourceTest, NothingPlaysWithoutClipOrWhileDisabled) {
    LogCapture log;
    AudioSource& source = Source();
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    source.SetClip(Clip("Music", 10.0f));
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(Clip("Hit", 1.0f));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(Null().voices().empty());
    // One warning each for Play without a clip, Play while disabled and PlayOneShot while
    // disabled.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheMainSound) {
    AudioSource& source = Source();
    source.SetClip(Clip("Music", 10.0f));
    source.Play();
    source.PlayOneShot(Clip("Hit", 1.0f));
    source.SetClip(nullptr);
    EXPECT_EQ(Null().PlayingCount("Music"), 0);
    // The one-shot was started with a clip of its own, so taking away the source's clip leaves it
    // playing.
    EXPECT_EQ(Null().PlayingCount("Hit"), 1);
}

TEST_F(AudioSourceTest, DestroyedSourceReleasesItsVoices) {
    AudioSource& source = Source();
    // Neither sound could end by itself within the 0.2 s below, as one loops and the other lasts 1
    // s. Empty voices must therefore come from the destruction.
    source.loop = true;
    source.SetClip(Clip("Music", 1.0f));
    source.Play();
    source.PlayOneShot(Clip("Hit", 1.0f));
    Object::Destroy(source.gameObject());
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_TRUE(Null().voices().empty());
    EXPECT_EQ(engine.Module<AudioSystem>().soundingSources(), 0u);
}

TEST_F(AudioSourceTest, TimeSetWhileStoppedIsWhereTheNextPlayStarts) {
    AudioSource& source = Source();
    source.SetClip(Clip("Music", 10.0f));
    // There is no voice yet, so the source has to remember the position until Play. While it
    // plays, SetTime moves the running sound instead.
    source.SetTime(4.0f);
    source.Play();
    EXPECT_NEAR(source.time(), 4.0f, 1e-4f);
    source.SetTime(7.5f);
    EXPECT_NEAR(source.time(), 7.5f, 1e-4f);
    source.Stop();
    source.Play();
    // Stop discards both earlier positions, 4.0 and 7.5, and the next Play begins at the start.
    EXPECT_EQ(source.time(), 0.0f);
}

}  // namespace
