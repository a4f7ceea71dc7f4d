/*
 * Starts the games-api server as a child process, learns its port from the first line it prints,
 * and stops it again. The constructor never reports failure itself: the port stays 0 and started()
 * is false. Stop owns the end of the process and clears `_pid`, so the destructor may follow an
 * explicit Stop.
 */
#include "tests/support/GamesApiServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace dropfort::test {

namespace {

constexpr const char* LISTENING = "listening on 127.0.0.1:";

// Reads the child's first stdout line, waiting at most `seconds`.
std::string ReadLine(int fd, double seconds) {
    // One fixed deadline for the whole line, so a slow trickle of bytes cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string line;
    char c = 0;
    while (line.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the deadline decides
        // whether to go on.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        if (::read(fd, &c, 1) != 1) break;
        line.push_back(c);
    }
    return line;
}

}  // namespace

std::string GamesApiBinary() { return std::string(DROPFORT_BINARY_DIR) + "/tools/games-api/games-api"; }

GamesApiServer::GamesApiServer(std::vector<std::string> args, std::string db) {
    _folder = _dir.path().string();
    _db = db.empty() ? _folder + "/sessions.sqlite3" : std::move(db);
    // Only picks the scheme for baseUrl(); the argument itself is still passed on to the server.
    _https = std::find(args.begin(), args.end(), "--cert") != args.end();

    int out[2];
    // Close-on-exec keeps the raw pipe ends out of the server; the copy made as its stdout does
    // not carry the flag and stays open.
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    const std::string log = _folder + "/server.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // No --host: the server's default must be loopback, which the "listening on" line shows.
    std::vector<std::string> all{GamesApiBinary(), "--port", "0", "--db", _db};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, which must not change until the spawn is
    // done.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = ::posix_spawn(&_pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        _pid = -1;
        ::close(out[0]);
        return;
    }
    // The parent's write end is closed by now, so a server that dies early gives end of file and
    // ends the wait before the 10 s are up.
    const std::string line = ReadLine(out[0], 10.0);
    ::close(out[0]);
    // Accepts the line only if it starts with the prefix, then parses the digits after it.
    // Otherwise the port stays 0, but `_pid` is kept so that the process still gets stopped.
    if (line.rfind(LISTENING, 0) == 0)
        _port = std::atoi(line.c_str() + std::char_traits<char>::length(LISTENING));
}

GamesApiServer::~GamesApiServer() { Stop(); }

std::string GamesApiServer::baseUrl() const {
    return std::string(_https ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + "/v";
}

std::string GamesApiServer::Url(const std::string& path) const { return baseUrl() + "6/" + path; }

// Only the call that reaps the server can return its exit code; a later one finds no pid and
// returns -1.
int GamesApiServer::Stop() {
    if (_pid <= 0) return -1;
    ::kill(_pid, SIGTERM);
    int status = 0;
    // Bounded: a server that does not stop within 5 s is killed.
    for (int i = 0; i < 500; ++i) {
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            // Once reaped, the number may be given to another process, so it must not be signalled
            // again.
            _pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, &status, 0);
    _pid = -1;
    return -1;
}

// Reads the file afresh on each call, also after Stop; a file that cannot be opened gives an empty
// string.
std::string GamesApiServer::Log() const {
    std::ifstream in(_folder + "/server.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts a second process on the same database rather than asking the running server.
ProgramResult GamesApiServer::List() const {
    return RunProgram(GamesApiBinary(), {"--db", _db, "--list"}, 30);
}

}  // namespace dropfort::test
