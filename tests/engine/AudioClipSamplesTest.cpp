/*
 * Checks when AudioClip::Decode reads the samples of a file and what a clip gives when that read
 * comes too late. WriteRamp puts a known ramp on disk, Decode makes a clip from it, and
 * samplesLoaded tells whether the data was fetched yet. Uncompressed files wait for pcm16,
 * pcmFloat or GetData, which leaves a gap in which the second test damages the file.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// A mono ramp of `frames` frames at 8000 Hz in `format`; false when libsndfile cannot write it.
bool WriteRamp(const std::string& path, int format, int frames) {
    // The zeroed struct matters: libsndfile takes the layout for writing from these fields.
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = 8000;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    std::vector<float> ramp(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        ramp[static_cast<size_t>(i)] = 0.5f * static_cast<float>(i % 100) / 100.0f;
    sf_writef_float(f, ramp.data(), frames);
    sf_close(f);
    return true;
}

class AudioClipSamples : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together give each test its own folder, so tests running in
        // parallel do not delete each other's files.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("dropfort_samples_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string File(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(AudioClipSamples, UncompressedFilesAreReadOnFirstUseCompressedOnesAtOnce) {
    ASSERT_TRUE(WriteRamp(File("Hit.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4000));
    auto clip = AudioClip::Decode(File("Hit.wav"));
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->samplesLoaded());
    // What the header tells is there before the samples.
    EXPECT_EQ(clip->samples(), 4000);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->format(), AudioSampleFormat::Int16);

    const auto pcm = clip->pcm16();
    EXPECT_TRUE(clip->samplesLoaded());
    ASSERT_EQ(pcm.size(), 4000u);
    EXPECT_EQ(pcm[0], 0);
    // The ramp holds 0.5 * 50 / 100 = 0.25 at sample 50. Sample 199 is at step 99 of the second
    // ramp, hence 0.495. The margin of 2 leaves room for rounding and for the choice of full
    // scale.
    EXPECT_NEAR(pcm[50], 0.25 * 32767, 2);
    EXPECT_NEAR(pcm[199], 0.495 * 32767, 2);

    // A file gone after the clip was made does not matter once the samples were read.
    std::filesystem::remove(File("Hit.wav"));
    std::vector<float> data(4000);
    EXPECT_EQ(clip->GetData(data), 4000u);
    EXPECT_NEAR(data[50], 0.25f, 1e-3f);

    // A libsndfile built without Vorbis makes WriteRamp return false, and this part is then passed
    // over.
    if (WriteRamp(File("Theme.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 4000)) {
        auto ogg = AudioClip::Decode(File("Theme.ogg"));
        ASSERT_TRUE(ogg);
        EXPECT_TRUE(ogg->samplesLoaded());
        EXPECT_EQ(ogg->format(), AudioSampleFormat::Float32);
    }
}

TEST_F(AudioClipSamples, SamplesThatCanNoLongerBeReadPlayAsSilenceWithOneError) {
    struct Case {
        const char* what;
        void (*spoil)(const std::string& path);
    };
    // Each entry makes the later read fail in its own way. The cut leaves 2044 bytes where the
    // 4000 float samples alone need 16000. The stereo file has the same frame count and rate, so
    // only its channel count contradicts what the clip learned from the header.
    const Case cases[] = {
        {"removed", [](const std::string& path) { std::filesystem::remove(path); }},
        {"cut short", [](const std::string& path) { std::filesystem::resize_file(path, 44 + 2 * 1000); }},
        {"replaced by a stereo file",
         [](const std::string& path) {
             SF_INFO info{};
             info.channels = 2;
             info.samplerate = 8000;
             info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
             SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
             std::vector<float> frames(2 * 4000, 0.25f);
             sf_writef_float(f, frames.data(), 4000);
             sf_close(f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = File("Drop.wav");
        ASSERT_TRUE(WriteRamp(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 4000));
        auto clip = AudioClip::Decode(path);
        ASSERT_TRUE(clip);
        // Were the samples in memory already, spoiling the file would have no effect and the case
        // would prove nothing.
        ASSERT_FALSE(clip->samplesLoaded());
        c.spoil(path);

        LogCapture log;
        // Filled with ones so that the zeros expected below must have been written by GetData.
        std::vector<float> data(4000, 1.0f);
        EXPECT_EQ(clip->GetData(data), 4000u);
        EXPECT_EQ(data, std::vector<float>(4000, 0.0f));
        EXPECT_EQ(clip->pcmFloat().size(), 4000u);
        EXPECT_EQ(clip->samples(), 4000);
        // The samples were asked for twice, by GetData and by pcmFloat, yet the failure is
        // reported once.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        std::filesystem::remove(path);
    }
}
