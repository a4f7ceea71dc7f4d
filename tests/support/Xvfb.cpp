/*
 * Starts an Xvfb process, learns its display number through a pipe and ends it again. _pid is the
 * state that the methods share: positive while a server is owned, -1 otherwise. StartHere builds
 * on Start and changes this process's environment only after success.
 */
#include "tests/support/Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace dropfort::test {

namespace {
constexpr int DISPLAY_FD = 3;  // where the server writes its display number once it accepts clients
}  // namespace

bool Xvfb::Start(std::string& why) {
    // A second Start keeps the running server and its display.
    if (_pid > 0) return true;
    // The server picks a free display itself and writes its number to our pipe: checking lock
    // files first raced with tests of other processes starting servers at the same moment.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        why = std::string("no pipe for Xvfb: ") + std::strerror(errno);
        return false;
    }
    const std::string screen = std::to_string(_width) + "x" + std::to_string(_height) + "x24";
    const std::string displayFd = std::to_string(DISPLAY_FD);
    const char* argv[] = {"Xvfb",      "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(),
                          "-nolisten", "tcp",        "-noreset",        nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy on this number lacks close-on-exec, so the server inherits it although the pipe's
    // own ends close.
    posix_spawn_file_actions_adddup2(&actions, fds[1], DISPLAY_FD);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned =
        ::posix_spawnp(&_pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        _pid = -1;
        why = std::string("Xvfb cannot be run: ") + std::strerror(spawned);
        return false;
    }
    std::string number;
    pollfd reader{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The number may arrive in pieces, such as "1" and then "2" with a newline; only the newline
    // shows that it is complete.
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        // Waits 100 ms at most, so the deadline is checked again even when nothing arrives.
        if (::poll(&reader, 1, 100) <= 0) continue;
        char chunk[16];
        const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        // The end of file can show here because this process closed its own write end after the
        // spawn.
        if (got <= 0) break;  // the server exited before it had a display
        number.append(chunk, static_cast<size_t>(got));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        // Reached on the deadline and on an early exit alike; Stop ends a server that still runs
        // and reaps it in both cases.
        Stop();
        why = "Xvfb did not report a display within 10 s";
        return false;
    }
    number.resize(number.find('\n'));
    _display = ":" + number;
    return true;
}

bool Xvfb::StartHere(std::string& why) {
    if (!Start(why)) return false;
    ::setenv("DISPLAY", _display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}

void Xvfb::Stop() {
    // The guard matters beyond repeated calls: kill with -1 would signal every process this user
    // may signal.
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    // A signal can interrupt the wait; trying again makes sure the server is reaped before its id
    // is forgotten.
    while (::waitpid(_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    _pid = -1;
    _display.clear();
}

}  // namespace dropfort::test
