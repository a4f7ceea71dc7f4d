#include "tests/support/Xvfb.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

extern char** environ;

namespace dropfort::test {

bool Xvfb::Start(std::string& why) {
    // The server picks a free display itself and writes its number to our pipe: checking lock
    // files first raced with tests of other processes starting servers at the same moment.
    int fds[2];
    if (pipe(fds) != 0) {
        why = "no pipe for Xvfb";
        return false;
    }
    const std::string writeFd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", writeFd.c_str(), "-screen", "0",
                          "1280x1024x24", "-nolisten",  "tcp",           nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int spawned =
        posix_spawnp(&_pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        _pid = -1;
        why = "Xvfb cannot be run";
        return false;
    }
    std::string number;
    pollfd reader{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        if (poll(&reader, 1, 100) <= 0) continue;
        char chunk[16];
        const ssize_t got = read(fds[0], chunk, sizeof chunk);
        if (got <= 0) break;  // the server exited before it had a display
        number.append(chunk, static_cast<size_t>(got));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        Stop();
        why = "Xvfb did not report a display within 10 s";
        return false;
    }
    number.resize(number.find('\n'));
    _display = ":" + number;
    setenv("DISPLAY", _display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}

void Xvfb::Stop() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
    _pid = -1;
    _display.clear();
}

}  // namespace dropfort::test
