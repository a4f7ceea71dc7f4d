// The program in its own window under an X server of the test's own, played with real X mouse
// events: the Home screen shows, a click on Play starts the level, a drag and release on the
// input surface drops the held ball-man, and a termination signal closes the program cleanly
// (its quit sends the analytics session).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "game/MenuGame.h"
#include "game/MenuHome.h"
#include "tests/support/AppLaunch.h"
#include "tests/support/GamesApiServer.h"
#include "tests/support/HeadlessArgs.h"
#include "tests/support/RunProgram.h"
#include "tests/support/UiRect.h"
#include "tests/support/Xvfb.h"

extern char** environ;

using namespace dropfort::test;
using nlohmann::json;

namespace {

// The program opens at 9:16 and the test resizes it to a window taller than the canvas's 13:28,
// so that the game area has bars above and below it: a click mapped without them, or with the
// size it had before, would miss Play by more than half its height.
constexpr int OPEN_W = 450, OPEN_H = 800;
constexpr int WINDOW_W = 420, WINDOW_H = 1000;

std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path p = std::filesystem::path(dir) / name;
        if (!dir.empty() && ::access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

// A program running beside the test, its output in files; killed if still running at the end.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::filesystem::path& out,
          const std::filesystem::path& err) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> all = args;
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, all[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
    pid_t pid() const { return _pid; }
    bool running() {
        if (_pid <= 0) return false;
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) != _pid) return true;
        _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        _pid = -1;
        return false;
    }
    // The exit code once it has exited within `seconds`; -1 when killed or still running.
    int Wait(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return running() ? -1 : _exitCode;
    }

private:
    pid_t _pid = -1;
    int _exitCode = -1;
};

// Waits up to `seconds` for the `n`th trace line that `match` accepts (reading the file again
// each time) and gives it; null when it did not come or the program ended first.
json WaitForLine(const std::filesystem::path& trace, const std::function<bool(const json&)>& match,
                 double seconds, Child& program, int n = 1) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(trace);
        int seen = 0;
        for (std::string line; std::getline(in, line);) {
            const json j = json::parse(line, nullptr, false);
            if (j.is_object() && match(j) && ++seen == n) return j;
        }
        if (!program.running()) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
}

std::function<bool(const json&)> Event(const std::string& event, const std::string& member = {},
                                       const std::string& value = {}) {
    return [=](const json& j) {
        return j.value("event", "") == event && (member.empty() || j.value(member, "") == value);
    };
}

// Window points (from the top left) of the centres of the Play button and of the input
// surface, as the layout places them in the game area of a WINDOW_W × WINDOW_H window: the
// program's own scene laid out in this process at that screen size.
struct Targets {
    int playX = 0, playY = 0;
    int areaX = 0, areaY = 0, areaWidth = 0;
};

Targets LayOut() {
    Targets t;
    TempDir data("layout");
    AppLaunchOptions options;
    options.dataDir = data.path();
    options.scene = "Scenes/Game";
    AppLaunch app(options);
    if (!app.ok()) return t;
    const engine::PixelRect area = engine::Window::GameArea(WINDOW_W, WINDOW_H);
    engine::Screen::SetResolution(area.width, area.height);
    if (!app.RunUntil([] { return Game::instance && Game::instance->menuHome; }, 2)) return t;
    app.Frame();
    app.Frame();
    const auto toWindow = [&](engine::Vector2 screen, int& x, int& y) {
        x = area.x + static_cast<int>(std::lround(screen.x));
        y = area.y + area.height - static_cast<int>(std::lround(screen.y));
    };
    const engine::Button& play = *Game::instance->menuHome->bPlay;
    toWindow(ScreenRectOf(play).center(), t.playX, t.playY);
    const engine::Transform* input = Game::instance->menuGame->transform().Find("InputArea");
    if (!input) return t;
    const engine::Rect rect = ScreenRectOf(*input);
    toWindow(rect.center(), t.areaX, t.areaY);
    t.areaWidth = static_cast<int>(rect.width);
    return t;
}

ProgramResult Xdo(const std::string& xdotool, const std::vector<std::string>& args) {
    return RunProgram(xdotool, args, 20);
}

}  // namespace

TEST(EndToEnd, AWindowPlayedWithRealMouseEventsStartsALevelDropsABallManAndClosesCleanly) {
    const std::string xdotool = OnPath("xdotool");
    if (xdotool.empty()) GTEST_SKIP() << "xdotool is not installed";
    Xvfb xvfb;
    std::string why;
    if (!xvfb.StartHere(why)) GTEST_SKIP() << why;

    const Targets at = LayOut();
    ASSERT_GT(at.areaWidth, 0) << "the layout has no Play button or input surface";

    GamesApiServer server;
    ASSERT_TRUE(server.started());
    TempDir data;
    const std::filesystem::path trace = data.File("trace.jsonl");
    std::vector<std::string> argv = {DropfortBinary(),
                                     "--window-size",
                                     std::to_string(OPEN_W) + "x" + std::to_string(OPEN_H),
                                     "--seed",
                                     "3",
                                     "--data-dir",
                                     data.path().string(),
                                     "--trace",
                                     trace.string()};
    for (const std::string& a : ServiceSets(server.baseUrl())) argv.push_back(a);
    Child program(argv, data.File("out.txt"), data.File("err.txt"));
    ASSERT_GT(program.pid(), 0);
    const auto log = [&] {
        std::ifstream err(data.File("err.txt"));
        return std::string(std::istreambuf_iterator<char>(err), {});
    };

    ASSERT_FALSE(WaitForLine(trace, Event("state", "state", "Home"), 30, program).is_null()) << log();
    // The window, by the program's id.
    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        const ProgramResult found =
            Xdo(xdotool, {"search", "--onlyvisible", "--pid", std::to_string(program.pid())});
        std::istringstream ids(found.out);
        std::getline(ids, window);
        if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(window.empty()) << "no window of the program";
    const auto geometry = [&] { return Xdo(xdotool, {"getwindowgeometry", window}).out; };
    EXPECT_NE(geometry().find(std::to_string(OPEN_W) + "x" + std::to_string(OPEN_H)), std::string::npos)
        << geometry();
    // Resized as a person drags its border; X delivers the new size before any later click.
    ASSERT_EQ(
        Xdo(xdotool, {"windowsize", window, std::to_string(WINDOW_W), std::to_string(WINDOW_H)}).exitCode, 0);
    EXPECT_NE(geometry().find(std::to_string(WINDOW_W) + "x" + std::to_string(WINDOW_H)), std::string::npos)
        << geometry();

    // Play, a real click.
    ASSERT_EQ(Xdo(xdotool, {"mousemove", "--window", window, std::to_string(at.playX),
                            std::to_string(at.playY), "sleep", "0.1", "click", "1"})
                  .exitCode,
              0);
    ASSERT_FALSE(WaitForLine(trace, Event("state", "state", "Playing"), 20, program).is_null()) << log();

    // Drags across the input surface with the button held, each ended by a release: one to the
    // right, then, with the next ball-man, one to the left. Each drops where it was released.
    const int y = at.areaY;
    const int left = at.areaX - at.areaWidth / 4, right = at.areaX + at.areaWidth / 4;
    std::vector<double> dropsAt;
    for (const auto& [from, to] : {std::pair{left, right}, std::pair{right, left}}) {
        const int n = static_cast<int>(dropsAt.size()) + 1;
        ASSERT_FALSE(WaitForLine(trace, Event("spawn", "team", "Blue"), 20, program, n).is_null()) << log();
        std::vector<std::string> drag = {
            "mousemove", "--window",  window, std::to_string(from), std::to_string(y), "sleep",
            "0.1",       "mousedown", "1"};
        for (int k = 1; k <= 5; ++k) {
            const std::vector<std::string> step = {
                "sleep",          "0.05", "mousemove",
                "--window",       window, std::to_string(from + (to - from) * k / 5),
                std::to_string(y)};
            drag.insert(drag.end(), step.begin(), step.end());
        }
        drag.insert(drag.end(), {"sleep", "0.1", "mouseup", "1"});
        ASSERT_EQ(Xdo(xdotool, drag).exitCode, 0);
        const json drop = WaitForLine(trace, Event("drop", "team", "Blue"), 20, program, n);
        ASSERT_FALSE(drop.is_null()) << log();
        dropsAt.push_back(drop.value("x", 0.0));
    }
    EXPECT_GT(dropsAt[0], dropsAt[1]) << "the drops did not follow the drags";

    // Closed the way a desktop closes a program: its quit runs, the session is sent.
    ASSERT_EQ(kill(program.pid(), SIGTERM), 0);
    EXPECT_EQ(program.Wait(30), 0) << log();
    const ProgramResult listed = server.List();
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("\"session\""), std::string::npos) << listed.out;
    xvfb.Stop();
}
