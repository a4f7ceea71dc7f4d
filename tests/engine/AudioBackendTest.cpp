/*
 * Runs AudioSystem against a device that cannot be opened, against a backend replaced while a
 * source plays, and against a real OpenAL device without a sound card. Each test builds its own
 * Engine, takes the audio module from it and drives one AudioSource with a generated clip. What
 * the source reports is then compared with the backend's name, the log or the count of sounding
 * sources.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/backend/openal/OpenALBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Tone(float seconds) {
    const int rate = 8000;
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    // A sawtooth that repeats every 40 samples, so 200 Hz at this rate, and climbs from -8000 to
    // 39 * 400 - 8000 = 7600, well inside int16_t.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i % 40) * 400 - 8000);
    return AudioClip::Create("Tone", 1, rate, std::move(samples));
}

TEST(AudioBackendTest, NoAudioDeviceFallsBackToNullWithOneLogLine) {
    Engine engine(EngineSettings{.headless = false});
    // The overrides follow the Engine constructor and precede the first use of the audio module,
    // because the backend is picked only after this point.
    ASSERT_EQ(Settings::Override("AudioBackend", "openal"), "");
    ASSERT_EQ(Settings::Override("AudioDevice", "dropfort-no-such-device"), "");
    LogCapture log;
    auto& audio = engine.Module<AudioSystem>();
    EXPECT_EQ(audio.backendName(), "null");
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_NE(log.entries()[0].message.find("null backend"), std::string::npos);

    // Sound still "plays": the null backend keeps its state.
    auto* source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source->SetClip(Tone(1.0f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());

    // Asking for no sound is no failure.
    log.Clear();
    audio.OpenBackend("null");
    EXPECT_EQ(audio.backendName(), "null");
    EXPECT_TRUE(log.entries().empty());
}

TEST(AudioBackendTest, SwitchingBackendStopsWhatPlayed) {
    Engine engine;
    auto& audio = engine.Module<AudioSystem>();
    auto* source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source->SetClip(Tone(1.0f));
    source->Play();
    audio.OpenBackend("null");
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

// OpenAL Soft's own "null" output driver: a real OpenAL device that needs no sound card.
TEST(AudioBackendTest, OpenALVoicesPlayPauseAndStop) {
    // The last argument 0 keeps a driver list already set in the environment. OpenAL Soft reads
    // the variable when it initialises, so this must come before the first OpenAL call.
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (!OpenALBackend::Create("")) GTEST_SKIP() << "OpenAL Soft was set up earlier without its null driver";
    Engine engine(EngineSettings{.headless = false});
    auto& audio = engine.Module<AudioSystem>();
    ASSERT_EQ(audio.backendName(), "openal");

    auto* source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source->loop = true;
    source->SetClip(Tone(0.5f));
    source->Play();
    source->PlayOneShot(Tone(0.5f), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    engine.Frame(0.02f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->SetTime(0.25f);
    // The device runs on its own clock, so the position may already have moved past 0.25.
    EXPECT_GE(source->time(), 0.25f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    engine.Frame(0.02f);
    EXPECT_EQ(audio.soundingSources(), 0u);
}

}  // namespace
