/*
 * Starts Xvfb as a child and blocks until it reports its display number through a pipe, which then
 * becomes the display name. Failures leave the name empty and set the error text. The process id
 * is kept for the destructor, which stops and reaps the server.
 */
#include "support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

namespace {
// Limits each wait for a byte of the number, not the whole start.
constexpr int READY_TIMEOUT_MS = 10000;
constexpr int DISPLAY_FD = 3;  // where Xvfb writes its display number once it accepts clients
}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        _error = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(DISPLAY_FD),
                                     "-screen",   "0",          screen,
                                     "-nolisten", "tcp",        "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's copy at this number matches the -displayfd argument and survives exec, unlike
    // the close-on-exec originals.
    posix_spawn_file_actions_adddup2(&actions, fds[1], DISPLAY_FD);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, an Xvfb that exits early ends the read loop at once
    // instead of after the timeout.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        // Marks that there is no child, so the destructor sends no signal; kill with -1 would
        // reach every process it may signal.
        _pid = -1;
        _error = std::string("cannot start Xvfb: ") + std::strerror(rc);
        return;
    }

    std::string number;
    char c = 0;
    // Reads byte by byte up to the newline: "99\n" gives the display ":99".
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, READY_TIMEOUT_MS);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = read(fds[0], &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    // `_pid` stays set here, so the destructor still stops a server that started but never
    // reported.
    if (number.empty()) {
        _error = "Xvfb did not report a display";
        return;
    }
    _display = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    int status = 0;
    // Waiting reaps the server, and a wait interrupted by a signal is repeated.
    while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace bench
