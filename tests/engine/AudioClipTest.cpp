/*
 * Writes tones with libsndfile, decodes them through AudioClip::Decode and compares the result
 * sample by sample with what was written. Further tests cover files that cannot be decoded and
 * clips built directly from samples with AudioClip::Create. Both routes answer a bad input with a
 * null clip, and Decode also fills the caller's error string.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioClip.h"

using namespace engine;

namespace {

// Writes `frames` frames of a 440 Hz tone at half amplitude with libsndfile; false when this
// libsndfile cannot write the format.
bool WriteTone(const std::string& path, int format, int channels, int rate, int frames,
               std::vector<float>& written) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    written.resize(static_cast<size_t>(frames * channels));
    // Samples are interleaved: frame 3, channel 1 of a stereo tone lands at index 3 * 2 + 1 = 7.
    // The second channel is the first one inverted, so swapped or mixed channels show up in the
    // comparison.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            written[static_cast<size_t>(i * channels + c)] =
                0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / static_cast<float>(rate)) *
                (c ? -1.0f : 1.0f);
    // The count is in frames, not values; for stereo the buffer holds twice as many floats.
    sf_writef_float(f, written.data(), frames);
    sf_close(f);
    return true;
}

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("dropfort_clip_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(AudioClipTest, DecodesWavAndOggIntoPcm) {
    struct Case {
        const char* file;
        int format;
        int channels;
        AudioSampleFormat decoded;
        float tolerance;  // lossy formats only come close
    };
    // The integer tolerances are two steps of the stored format: 2 / 32768 for 16 bits and 2 / 128
    // for 8 bits. The 8-bit file is expected as Int16, so decoding widens it.
    const Case cases[] = {
        {"Hit.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, AudioSampleFormat::Int16, 1.0f / 16384},
        {"Coin.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, AudioSampleFormat::Int16, 1.0f / 64},
        {"Wind.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, AudioSampleFormat::Float32, 1e-6f},
        {"Theme.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, AudioSampleFormat::Float32, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (dir / c.file).string();
        std::vector<float> written;
        // Vorbis is required here: a libsndfile that cannot write it fails the test.
        ASSERT_TRUE(WriteTone(path, c.format, c.channels, 8000, 4000, written));

        std::string error;
        auto clip = AudioClip::Decode(path, &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->name, std::filesystem::path(c.file).stem().string());
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), 8000);
        EXPECT_EQ(clip->samples(), 4000);
        EXPECT_FLOAT_EQ(clip->length(), 0.5f);
        EXPECT_EQ(clip->format(), c.decoded);

        std::vector<float> decoded(written.size());
        // GetData counts single values, so a stereo clip of 4000 frames gives 8000.
        ASSERT_EQ(clip->GetData(decoded), written.size());
        float worst = 0;
        for (size_t i = 0; i < written.size(); ++i)
            worst = std::max(worst, std::abs(decoded[i] - written[i]));
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST_F(AudioClipTest, UndecodableFileGivesNoClipAndNamesTheFile) {
    const std::string path = (dir / "Broken.wav").string();
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before Decode opens the file.
    std::ofstream(path) << "RIFF but not really a wave file";
    std::string error;
    EXPECT_EQ(AudioClip::Decode(path, &error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_EQ(AudioClip::Decode((dir / "Missing.ogg").string(), &error), nullptr);
    EXPECT_NE(error.find("Missing.ogg"), std::string::npos);
}

TEST_F(AudioClipTest, ClipsMadeInCodeCheckTheirLayout) {
    auto stereo = AudioClip::Create("Beep", 2, 100, std::vector<float>{0.5f, -0.5f, 0.25f, -0.25f});
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->samples(), 2);
    EXPECT_FLOAT_EQ(stereo->length(), 0.02f);
    std::vector<float> tail(2);
    // The offset is in frames while the result is in values: offset 1 skips the pair 0.5, -0.5,
    // and the one frame left fills both floats.
    EXPECT_EQ(stereo->GetData(tail, 1), 2u);
    EXPECT_EQ(tail, (std::vector<float>{0.25f, -0.25f}));

    // Three values cannot be split into whole stereo frames. The next two have no sample rate and
    // no channel, without which neither length nor frame count makes sense.
    EXPECT_EQ(AudioClip::Create("Odd", 2, 100, std::vector<int16_t>{1, 2, 3}), nullptr);
    EXPECT_EQ(AudioClip::Create("NoRate", 1, 0, std::vector<int16_t>{1}), nullptr);
    EXPECT_EQ(AudioClip::Create("NoChannel", 0, 100, std::vector<int16_t>{}), nullptr);
}

}  // namespace
