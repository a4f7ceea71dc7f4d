/*
 * Checks the way from a sound file under the resource root to a clip that plays. The fixture
 * writes a small tree with two good sounds, a broken one and a prefab that refers to a clip by
 * path, then points Resources at it. The tests load clips singly and by folder, and instantiate
 * the prefab; a last test loads the sounds of the game itself.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/backend/null/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Returns void because ASSERT_NE needs it; a failed assertion leaves only this helper, and SetUp
// goes on.
void WriteSound(const std::filesystem::path& file, int format, int frames) {
    std::filesystem::create_directories(file.parent_path());
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = 8000;
    info.format = format;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<float> samples(static_cast<size_t>(frames));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 16 < 8) ? 0.25f : -0.25f;
    sf_writef_float(f, samples.data(), frames);
    sf_close(f);
}

class AudioResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::path(::testing::TempDir()) / ("dropfort_sounds_" + std::to_string(getpid()));
        // The folder name holds just the process id and is shared by the fixture's tests, so
        // anything left behind is cleared first.
        std::filesystem::remove_all(root);
        WriteSound(root / "Sounds/Effects/Hit.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2000);
        WriteSound(root / "Sounds/Effects/Coin.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 4000);
        std::ofstream(root / "Sounds/Effects/Broken.wav") << "not a sound";
        std::ofstream(root / "Speaker.prefab.json")
            << R"({"components": [{"type": "AudioSource", "clip": "@Sounds/Effects/Hit", "loop": true}]})";
        Resources::SetRoot(root.string());
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
    Engine engine;
};

TEST_F(AudioResourcesTest, SoundFilesLoadOnceAsClipsByPath) {
    LogCapture log;
    auto hit = Resources::Load<AudioClip>("Sounds/Effects/Hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "Hit");
    EXPECT_EQ(hit->path, "Sounds/Effects/Hit");
    EXPECT_FLOAT_EQ(hit->length(), 0.25f);
    // Equal pointers: the second load gives back the same clip object.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Effects/Hit"), hit);

    auto all = Resources::LoadAll<AudioClip>("Sounds/Effects");
    // The folder has three files, but the broken one yields no clip. The order is by name, not the
    // order in which SetUp wrote them.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name, "Coin");
    EXPECT_FLOAT_EQ(all[0]->length(), 0.5f);
    EXPECT_EQ(all[1], hit);

    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Effects/Broken"), nullptr);
    // The broken file was asked for twice, by LoadAll and by Load, and is still logged once.
    EXPECT_EQ(log.Count("Broken.wav"), 1u);
}

TEST_F(AudioResourcesTest, TemplateSourcePlaysItsClipOnAwake) {
    GameObject* speaker = Instantiate(Resources::Load<Prefab>("Speaker"));
    ASSERT_NE(speaker, nullptr);
    auto* source = speaker->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip(), Resources::Load<AudioClip>("Sounds/Effects/Hit"));
    EXPECT_TRUE(source->isPlaying());
    // A cast to a reference throws std::bad_cast if another backend is in use, which ends the test
    // here.
    auto& null = dynamic_cast<NullAudioBackend&>(engine.Module<AudioSystem>().backend());
    EXPECT_EQ(null.PlayingCount("Hit"), 1);
    // 30 * 0.02 = 0.6 s, more than twice the 0.25 s of Hit.
    engine.Frames(30, 0.02f);  // longer than the clip: it loops
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioResourcesGame, EveryGameSoundDecodes) {
    Engine engine;
    // The path is a macro that the build must define as a string.
    Resources::SetRoot(DROPFORT_RESOURCES_DIR);
    for (const char* folder : {"Sounds/Effects", "Sounds/Musics"}) {
        SCOPED_TRACE(folder);
        const auto clips = Resources::LoadAll<AudioClip>(folder);
        EXPECT_FALSE(clips.empty());
        for (const auto& clip : clips) EXPECT_GT(clip->length(), 0.0f) << clip->name;
    }
}

}  // namespace
