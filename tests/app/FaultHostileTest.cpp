// What a hostile tester tries on the real program beyond damaged files: a second program on the
// data folder, a FIFO or a link in place of its files, a disk that fills up under the trace or
// the screenshot, a quit by signal. Each ends cleanly with one line that says what happened.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/FaultRun.h"
#include "tests/support/AppLaunch.h"

using namespace dropfort::test;
namespace fs = std::filesystem;

namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(FaultHostile, ASecondProgramOnTheDataFolderSaysSoAndKeepsItsPreferencesInMemory) {
    TempDir folder("lock");
    const fs::path data = folder.File("data");
    fs::create_directories(data);
    // The first program, as far as the second can tell: the lock is held.
    const int lock = ::open((data / "dropfort.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    std::vector<std::string> args = AutoplayLevels();
    args[3] = "1";  // --levels 1
    const FaultRun run = RunForFault(args, folder.File("trace.jsonl"), data);
    EXPECT_TRUE(run.Clean());
    EXPECT_TRUE(run.Played());
    EXPECT_EQ(Occurrences(run.result.err, "in use by another program"), 1u) << run.result.err;
    EXPECT_NE(run.LineWith(
                  {"data folder", data.string(), "keeps its preferences and attribution journal in memory"}),
              "");
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3")) << "its progress does not overwrite the first program's";
    EXPECT_FALSE(fs::exists(data / "attribution.jsonl"));

    // Once the first program is gone, the folder is the next one's.
    ::close(lock);
    const FaultRun next = RunForFault(args, folder.File("trace2.jsonl"), data);
    EXPECT_TRUE(next.Clean());
    EXPECT_EQ(next.result.err.find("in use by another program"), std::string::npos);
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite3"));
}

struct FileInTheWay {
    const char* file;  // in the data folder
    bool fifo;         // else a link to a file outside
    const char* line;  // a part of the one line about it
};

void PrintTo(const FileInTheWay& c, std::ostream* out) {
    *out << c.file << (c.fifo ? " as a FIFO" : " as a link");
}

class FaultDataFile : public ::testing::TestWithParam<FileInTheWay> {};

TEST_P(FaultDataFile, IsRefusedWithOneLineNeverFollowedNorWaitedOn) {
    const FileInTheWay& c = GetParam();
    TempDir folder("datafile");
    const fs::path data = folder.File("data"), target = folder.File("outside");
    fs::create_directories(data);
    std::ofstream(target) << "outside\n";
    ::chmod(target.c_str(), 0644);
    if (c.fifo)
        ASSERT_EQ(::mkfifo((data / c.file).c_str(), 0600), 0);
    else
        fs::create_symlink(target, data / c.file);

    // A FIFO would block the start for ever: the run is bounded well below the time-out.
    // (The log is read from stderr: the test itself must not open a FIFO in its place.)
    const FaultRun run =
        RunForFault({"--headless", "--max-seconds", "3"}, {}, data, 60, DropfortBinary(), folder.path());
    EXPECT_TRUE(run.Clean());
    EXPECT_NE(run.LineWith({c.file, c.fifo ? "not a regular file" : "a symbolic link"}), "")
        << run.result.err;
    EXPECT_NE(run.LineWith({c.line}), "") << run.result.err;
    EXPECT_EQ(ReadWholeFile(target), "outside\n") << "the link's target is not written";
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "nor its mode changed";
}

const FileInTheWay FILES_IN_THE_WAY[] = {
    {"attribution.jsonl", true, "events are kept in memory"},
    {"attribution.jsonl", false, "events are kept in memory"},
    {"dropfort.log", true, "logging to the console only"},
    {"dropfort.log", false, "logging to the console only"},
    {"service-secrets.json", true, "cannot be read"},
    {"service-secrets.json", false, "cannot be read"},
};

INSTANTIATE_TEST_SUITE_P(Faults, FaultDataFile, ::testing::ValuesIn(FILES_IN_THE_WAY),
                         [](const ::testing::TestParamInfo<FileInTheWay>& info) {
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name + (info.param.fifo ? "_Fifo" : "_Link");
                         });

// The disk filling up under what the run writes where it was told to: a file size limit (the
// shell's ulimit, in 512-byte blocks), with the signal it raises set aside so that writes fail
// with the system's reason, as on a full disk.
ProgramResult RunWithFileSizeLimit(int blocks, const std::vector<std::string>& args) {
    std::vector<std::string> all = {
        "-c", "trap '' XFSZ; ulimit -f " + std::to_string(blocks) + "; exec \"$0\" \"$@\"", DropfortBinary()};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram("/bin/sh", all, 120);
}

TEST(FaultHostile, ATraceOrScreenshotThatCannotBeWrittenWholeFailsTheRun) {
    TempDir folder("full");
    const fs::path data = folder.File("data"), trace = folder.File("trace.jsonl"),
                   shot = folder.File("home.png");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int blocks;  // 0: no limit
        int status;
        const char* message;
        const char* reason;  // the system's, in the log line
    };
    const Case cases[] = {
        {"trace to /dev/full",
         {"--headless", "--max-seconds", "2", "--trace", "/dev/full", "--data-dir", data.string()},
         0,
         2,
         "--trace /dev/full: the trace could not be written whole",
         "No space left on device"},
        {"trace on a full disk",
         {"--headless", "--autoplay", "--max-seconds", "60", "--trace", trace.string(), "--data-dir",
          data.string()},
         16,
         2,
         "the trace could not be written whole",
         "write failed (File too large)"},
        {"screenshot on a full disk",
         {"--headless", "--screenshot", shot.string(), "--at", "0.5", "--data-dir", data.string()},
         16,
         1,
         "could not be saved",
         "cannot be written (File too large)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramResult r =
            c.blocks ? RunWithFileSizeLimit(c.blocks, c.args) : RunProgram(DropfortBinary(), c.args, 60);
        EXPECT_EQ(r.exitCode, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
    // What was written holds whole lines only; no cut picture is left.
    const std::string text = ReadWholeFile(trace);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_FALSE(fs::exists(shot));
}

TEST(FaultHostile, TermAndIntQuitAHeadlessRunAsAClosedWindowDoes) {
    for (const char* signal : {"TERM", "INT"}) {
        SCOPED_TRACE(signal);
        TempDir folder("signal");
        // Nobody listens at this address: the session's post at quit fails, and says so.
        // --foreground: timeout otherwise signals its whole group as well, and that second
        // signal is the "quit at once" one.
        const std::vector<std::string> args = {"--foreground",
                                               "--preserve-status",
                                               "-s",
                                               signal,
                                               "3",
                                               DropfortBinary(),
                                               "--headless",
                                               "--autoplay",
                                               "--data-dir",
                                               folder.File("data").string(),
                                               "--set",
                                               "URL_PROD=http://127.0.0.1:9/v"};
        const ProgramResult r = RunProgram("/usr/bin/timeout", args, 60);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("levels "), std::string::npos) << "the summary line\n" << r.out;
        EXPECT_NE(r.err.find("/v6/analytics/session failed at quit"), std::string::npos)
            << "the session was sent\n"
            << r.err;
    }
}

}  // namespace
