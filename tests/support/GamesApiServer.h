#pragma once
// Runs the local games-api server (tools/games-api) as a child process for a test: on a free
// loopback port, with its own session database in a fresh temporary folder. Stopped and
// cleaned up by the destructor.
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace dropfort::test {

// The games-api binary built beside the tests.
std::string GamesApiBinary();

class GamesApiServer {
public:
    // `args` are passed on after --port and --db (--cert and --key make it serve HTTPS). `db`
    // is the --db given: empty for an SQLite file in the server's own folder.
    // Waits at most 10 s for the server to listen; started() tells whether it did.
    explicit GamesApiServer(std::vector<std::string> args = {}, std::string db = {});
    ~GamesApiServer();
    GamesApiServer(const GamesApiServer&) = delete;
    GamesApiServer& operator=(const GamesApiServer&) = delete;

    bool started() const { return _port > 0; }
    int port() const { return _port; }
    // The API's base address: "http://127.0.0.1:PORT/v" (https with TLS).
    std::string baseUrl() const;
    // The address of `path` under API version 6: baseUrl() + "6/" + path.
    std::string Url(const std::string& path) const;
    const std::string& dbPath() const { return _db; }
    const std::string& folder() const { return _folder; }

    // Stops the server (SIGTERM) and waits for it; returns its exit code (-1 when killed).
    int Stop();
    // What the server wrote on stderr so far.
    std::string Log() const;
    // Runs `games-api --db dbPath() --list`.
    ProgramResult List() const;

private:
    TempDir _dir{"games-api"};
    std::string _folder;  // _dir's
    std::string _db;
    bool _https = false;
    pid_t _pid = -1;
    int _port = 0;
};

}  // namespace dropfort::test
