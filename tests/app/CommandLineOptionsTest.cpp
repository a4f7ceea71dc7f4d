// The command line as a person meets it: every option in --help, the window size's form, a
// screenshot that cannot be saved failing the run, and the progress line of a run of levels,
// shown on a terminal and only there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/ProgressLine.h"
#include "tests/support/AppLaunch.h"
#include "tests/support/RunProgram.h"

extern char** environ;

using namespace dropfort::test;

namespace {

struct PtyRun {
    int exitCode = -1;
    std::string out;       // standard output, a pipe
    std::string terminal;  // standard error, a terminal
};

// Runs the program with its standard error on a pseudo-terminal and its output on a pipe.
PtyRun RunWithTerminal(const std::vector<std::string>& args, double timeoutSeconds) {
    PtyRun run;
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
    const char* slaveName = ptsname(master);
    int outPipe[2];
    if (!slaveName || pipe2(outPipe, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, slaveName, O_RDWR | O_NOCTTY, 0);
    std::vector<std::string> all{DropfortBinary()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    if (rc != 0) {
        close(outPipe[0]);
        close(master);
        return run;
    }
    // Read both until the output closes and the terminal has nothing more (it gives EIO once
    // the last writer is gone).
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {master, POLLIN, 0}};
    char buf[4096];
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && std::chrono::steady_clock::now() < end) {
        if (poll(fds, 2, 200) <= 0) {
            int status = 0;
            if (fds[0].fd < 0 && waitpid(pid, &status, WNOHANG) == pid) {
                run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                pid = -1;
                break;
            }
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
            } else {
                (i == 0 ? run.out : run.terminal).append(buf, static_cast<size_t>(n));
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    if (pid > 0) {
        int status = 0;
        if (std::chrono::steady_clock::now() >= end) kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

}  // namespace

TEST(CommandLineOptions, HelpNamesEveryOptionAndTheExitStatuses) {
    const ProgramResult help = RunProgram(DropfortBinary(), {"--help"});
    ASSERT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--headless", "--autoplay", "--levels", "--max-seconds", "--seed", "--data-dir", "--resources",
          "--scene", "--set", "--trace", "--window-size", "--screenshot", "--at", "--check-resources",
          "--import-config", "--quit-after-first-frame", "--soak-report", "--version", "--help"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    for (const char* status : {"0  done", "1  the run could not", "2  bad arguments", "3  resource errors"})
        EXPECT_NE(help.out.find(status), std::string::npos) << status;
}

TEST(CommandLineOptions, WindowSizeIsWidthByHeightWithinBounds) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    for (const Case& c : std::vector<Case>{{"450x800", true, 450, 800},
                                           {"64x16384", true, 64, 16384},
                                           {"63x800", false, 0, 0},
                                           {"450x16385", false, 0, 0},
                                           {"450X800", false, 0, 0},
                                           {"450x", false, 0, 0},
                                           {"x800", false, 0, 0},
                                           {"-450x800", false, 0, 0},
                                           {"450x800x2", false, 0, 0},
                                           {"4500000000x800", false, 0, 0}}) {
        int w = 0, h = 0;
        EXPECT_EQ(dropfort::ParseWindowSize(c.text, w, h), c.ok) << c.text;
        EXPECT_EQ(w, c.w) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
    }
    const ProgramResult bad =
        RunProgram(DropfortBinary(), {"--window-size", "big", "--headless", "--max-seconds", "0.1"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--window-size"), std::string::npos) << bad.err;
}

TEST(CommandLineOptions, AScreenshotThatIsNotSavedFailsTheRun) {
    TempDir data;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    const std::string saved = data.File("home.png").string();
    for (const Case& c : std::vector<Case>{
             {{"--screenshot", saved, "--at", "0.5"}, 0, ""},
             {{"--screenshot", data.File("no/such/folder/home.png").string(), "--at", "0.5"},
              1,
              "not be saved"},
             {{"--screenshot", data.File("late.png").string(), "--at", "5", "--max-seconds", "1"},
              1,
              "before --at"},
         }) {
        std::vector<std::string> args = {"--headless", "--data-dir", data.path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramResult r = RunProgram(DropfortBinary(), args, 60);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1] << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_TRUE(std::filesystem::exists(saved));
}

// The frames of a headless run with a screenshot cost what they cost without one (they once took
// a fifth of a second each, drawn by the software rasteriser for nobody: 20 s of game time took
// minutes). The picture itself is a one-off of about half a second at the reference size, more
// than twenty seconds of headless frames and very unsteady under load, so it is counted on the
// side without it: the run of 20 s with a picture at 1 s takes at most twice the run of 20 s
// without one plus the run that quits right after that picture. Walls are the best of three
// interleaved runs each.
TEST(CommandLineOptions, HeadlessFramesAfterAScreenshotCostWhatTheyCostBefore) {
    TempDir data;
    const std::string shot = data.File("shot.png").string();
    const std::vector<std::string> common = {"--headless", "--autoplay", "--data-dir", data.path().string()};
    struct Variant {
        std::vector<std::string> args;
        double best = 1e30;
    };
    Variant plain{{"--max-seconds", "20"}},
        withShot{{"--max-seconds", "20", "--screenshot", shot, "--at", "1"}},
        shotAlone{{"--screenshot", shot, "--at", "1"}};
    for (int round = 0; round < 3; ++round)
        for (Variant* v : {&plain, &withShot, &shotAlone}) {
            std::vector<std::string> args = common;
            args.insert(args.end(), v->args.begin(), v->args.end());
            const auto t0 = std::chrono::steady_clock::now();
            const ProgramResult r = RunProgram(DropfortBinary(), args, 120);
            v->best = std::min(v->best,
                               std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            ASSERT_EQ(r.exitCode, 0) << v->args[0] << "\n" << r.err;
        }
    EXPECT_LE(withShot.best, 2 * (plain.best + shotAlone.best))
        << "20 s with a picture at 1 s: " << withShot.best << " s; the picture alone: " << shotAlone.best
        << " s; 20 s without it: " << plain.best << " s";
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST(CommandLineOptions, ProgressLineReadsLevelOfTotalWinsAndClock) {
    struct Case {
        int level, total, wins;
        double seconds;
        const char* line;
    };
    for (const Case& c : std::vector<Case>{{7, 50, 6, 12.7, "level 7/50 · wins 6 · 00:12"},
                                           {1, 1, 0, 0, "level 1/1 · wins 0 · 00:00"},
                                           {3, 0, 2, 61, "level 3 · wins 2 · 01:01"},
                                           {120, 500, 99, 3725, "level 120/500 · wins 99 · 1:02:05"}})
        EXPECT_EQ(dropfort::ProgressLine::Format(c.level, c.total, c.wins, c.seconds), c.line);
}

TEST(CommandLineOptions, ARunOfLevelsShowsItsProgressOnATerminalAndKeepsItsOutputClean) {
    TempDir data;
    const PtyRun run =
        RunWithTerminal({"--headless", "--autoplay", "--levels", "2", "--seed", "5", "--max-seconds", "2000",
                         "--data-dir", data.path().string(), "--set", "URL_PROD=http://127.0.0.1:9/v"},
                        120);
    ASSERT_EQ(run.exitCode, 0) << run.terminal;
    EXPECT_NE(run.terminal.find("\r\033[Klevel 1/2 · wins 0 · 00:"), std::string::npos) << run.terminal;
    EXPECT_NE(run.terminal.find("\r\033[Klevel 2/2 · wins "), std::string::npos) << run.terminal;
    // Log entries get lines of their own instead of running on from the progress line.
    for (const std::string tag : {"[warning] ", "[error] ", "[info] "})
        for (size_t at = run.terminal.find(tag); at != std::string::npos;
             at = run.terminal.find(tag, at + 1)) {
            const bool lineStart = at == 0 || run.terminal[at - 1] == '\n' ||
                                   (at >= 3 && run.terminal.compare(at - 3, 3, "\033[K") == 0);
            EXPECT_TRUE(lineStart) << run.terminal.substr(at < 40 ? 0 : at - 40, 80);
        }
    // The output, a pipe, has the level lines and the summary alone.
    EXPECT_EQ(run.out.find('\r'), std::string::npos) << run.out;
    EXPECT_EQ(run.out.rfind("level 1 map ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\nlevels 2 wins "), std::string::npos) << run.out;
}
