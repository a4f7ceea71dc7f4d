// The sound of a real run, captured: the headless program with the capture backend mixes every
// voice into a WAV file on the manual clock, so what the player would hear can be checked
// against the trace, and the player's sound toggles can be seen to silence it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FaultRun.h"
#include "tests/support/AppLaunch.h"

using namespace dropfort::test;

namespace {

// A decoded recording. A rate of 0 with no samples means the file could not be used, and both
// methods then return 0.
struct Capture {
    int rate = 0;
    std::vector<int16_t> samples;

    // Root mean square over [from, to) seconds, 0..1.
    double Rms(double from, double to) const {
        // Negative times are raised to 0 before the cast, because a negative double has no valid
        // size_t value. The end is also cut to the recorded length, so a window may reach past it.
        const auto a = static_cast<size_t>(std::max(0.0, from) * rate);
        const auto b = std::min(samples.size(), static_cast<size_t>(std::max(0.0, to) * rate));
        // An empty window counts as silence; past this point b - a can neither wrap around nor be
        // zero.
        if (b <= a) return 0;
        double sum = 0;
        for (size_t i = a; i < b; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        // Dividing by 32768 puts full scale at 1: a constant 16384 gives 0.5.
        return std::sqrt(sum / static_cast<double>(b - a)) / 32768.0;
    }
    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0; }
};

// A 16-bit mono PCM WAV file as the capture backend writes it.
Capture ReadWav(const std::filesystem::path& file) {
    Capture c;
    const std::string bytes = ReadWholeFile(file);
    // Reads four bytes stored lowest first, starting with the highest: 44 AC 00 00 becomes 0xAC44,
    // which is 44100. The cast to uint8_t keeps a byte above 7F from being sign-extended over the
    // others.
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    // The length is tested first because u32 reads from the 44-byte header without checking
    // bounds.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return c;
    c.rate = static_cast<int>(u32(24));
    // The size field is capped by the bytes really present after the header, so the loop below
    // stays inside the buffer. Halving drops an odd last byte.
    const size_t count = std::min<size_t>(u32(40), bytes.size() - 44) / 2;
    c.samples.resize(count);
    for (size_t i = 0; i < count; ++i)
        c.samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) |
                                            static_cast<uint8_t>(bytes[45 + 2 * i]) << 8);
    return c;
}

// The player's stored sound toggles, written before the game first starts.
void StoreToggles(const std::filesystem::path& data, bool effects, bool music) {
    std::filesystem::create_directories(data);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    // The key column is the primary key, so OR REPLACE leaves one row per toggle even where a row
    // was there before.
    const std::string sql =
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
        "INSERT OR REPLACE INTO prefs VALUES('SOUNDEFFECT1', 'int', " +
        std::to_string(effects ? 1 : 0) +
        ");"
        "INSERT OR REPLACE INTO prefs VALUES('SOUNDMUSIC1', 'int', " +
        std::to_string(music ? 1 : 0) + ");";
    char* error = nullptr;
    // The message pointer stays null unless the statement fails, and sqlite3_free accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

struct SoundRun {
    FaultRun run;
    Capture capture;
};

// Runs the game once with the given toggles. They have to be stored before it starts, and the WAV
// is read only after the run has returned. The tag keeps the data folder, trace and recording of
// one run together.
SoundRun Play(const TempDir& dir, const std::string& tag, bool effects, bool music) {
    const std::filesystem::path data = dir.File(tag);
    StoreToggles(data, effects, music);
    const std::filesystem::path wav = dir.File(tag + ".wav");
    SoundRun r;
    r.run = RunForFault({"--headless", "--autoplay", "--max-seconds", "20", "--seed", "4", "--set",
                         "AudioBackend=capture", "--set", "AudioCaptureFile=" + wav.string()},
                        dir.File(tag + ".jsonl"), data);
    r.capture = ReadWav(wav);
    return r;
}

// Returns the first match in trace order; an empty name matches any. The pointer leads into
// run.trace, so it holds only while that run lives and its trace is unchanged.
const nlohmann::json* First(const FaultRun& run, const std::string& event, const std::string& name = "") {
    for (const nlohmann::json& j : run.trace)
        if (j.value("event", "") == event && (name.empty() || j.value("name", "") == name)) return &j;
    return nullptr;
}

TEST(SoundCapture, AMergeIsHeardWhereTheTraceSaysItPlayed) {
    TempDir dir("sound");
    const SoundRun r = Play(dir, "effects", true, false);
    ASSERT_TRUE(r.run.Clean()) << r.run.result.err;
    ASSERT_GT(r.capture.seconds(), 19.0) << "the capture covers the run";

    const nlohmann::json* heard = First(r.run, "sound", "Merge");
    ASSERT_NE(heard, nullptr) << "no merge heard in 20 s";
    bool merged = false;  // a merge in the frame the sound started
    for (const nlohmann::json& j : r.run.trace)
        merged = merged || (j.value("event", "") == "merge" && j["frame"] == heard->at("frame"));
    EXPECT_TRUE(merged) << "the merge sound without a merge: " << *heard;
    const double at = heard->at("rt").get<double>();
    EXPECT_GT(r.capture.Rms(at, at + 0.3), 0.02) << "sound right after the merge";

    // Without music, nothing sounds before the first effect (the mix may lead the trace by a
    // frame or two).
    const nlohmann::json* first = First(r.run, "sound");
    ASSERT_NE(first, nullptr);
    // With a first sound at 2.00 s, the stretch up to 1.95 s must be exactly zero and the one up
    // to 2.05 s must not be, which places the start within 0.05 s of the trace.
    EXPECT_EQ(r.capture.Rms(0, first->at("rt").get<double>() - 0.05), 0.0);
    EXPECT_GT(r.capture.Rms(0, first->at("rt").get<double>() + 0.05), 0.0);
    EXPECT_EQ(First(r.run, "sound", "Home"), nullptr) << "music is off";
}

TEST(SoundCapture, MusicPlaysFromTheHomeScreen) {
    TempDir dir("sound");
    const SoundRun r = Play(dir, "music", false, true);
    ASSERT_TRUE(r.run.Clean()) << r.run.result.err;
    ASSERT_NE(First(r.run, "sound", "Home"), nullptr);
    EXPECT_GT(r.capture.Rms(0.1, 1.0), 0.01);
    for (const nlohmann::json& j : r.run.trace) {
        if (j.value("event", "") != "sound") continue;
        EXPECT_TRUE(j["name"] == "Home" || j["name"] == "Battle") << "an effect with effects off: " << j;
    }
}

TEST(SoundCapture, WithEffectsAndMusicOffTheRunIsSilent) {
    TempDir dir("sound");
    const SoundRun r = Play(dir, "off", false, false);
    ASSERT_TRUE(r.run.Clean()) << r.run.result.err;
    EXPECT_GT(r.run.Count("merge"), 0u) << "the run merged, so there was something to hear";
    EXPECT_EQ(r.run.Count("sound"), 0u);
    // An empty recording would have a peak of 0 as well, so its length is checked before the
    // samples.
    ASSERT_GT(r.capture.seconds(), 19.0);
    int16_t peak = 0;
    for (int16_t s : r.capture.samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    EXPECT_EQ(peak, 0);
}

}  // namespace
