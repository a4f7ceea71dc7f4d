#pragma once
// A PostgreSQL server of a test's own: a fresh cluster (initdb) in a temporary folder, served by
// Debian's server binaries on a free loopback port and a socket in that folder. As root, the
// cluster belongs to `nobody` and the server runs as that user (PostgreSQL refuses root).
// Stopped and removed by the destructor.
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace dropfort::test {

class TempPostgres {
public:
    // Starts the server; ok() tells whether it runs, whyNot() why it does not.
    TempPostgres();
    ~TempPostgres();
    TempPostgres(const TempPostgres&) = delete;
    TempPostgres& operator=(const TempPostgres&) = delete;

    // The folder of initdb and pg_ctl (the newest installed), or "" when none is.
    static std::string BinDir();

    bool ok() const { return _running; }
    const std::string& whyNot() const { return _whyNot; }
    int port() const { return _port; }
    // "postgresql://dropfort@127.0.0.1:PORT/postgres"
    std::string Url() const;

    // pg_ctl restart (fast shutdown): every connection is cut. Returns whether it came back.
    bool Restart();
    // The result of one SQL command through psql ("" when it failed), for checking from outside.
    std::string Query(const std::string& sql) const;

private:
    // Runs `program` of BinDir() as the cluster's owner; returns its exit code.
    int RunAsOwner(const std::string& program, const std::vector<std::string>& args, double seconds,
                   std::string* out = nullptr) const;

    std::string _bin;
    TempDir _dir{"postgres"};
    std::string _folder;  // _dir's
    std::string _data;
    int _port = 0;
    bool _running = false;
    mutable std::string _whyNot;  // the first failure
};

}  // namespace dropfort::test
