/*
 * Runs a throwaway database cluster through PostgreSQL's own command-line tools, each started by
 * RunAsOwner. The constructor finds the binaries, hands the folder over when root, creates the
 * cluster and starts the server; it returns at the first step that fails, leaving the reason in
 * _whyNot. Only a complete start sets _running, on which the destructor's stop depends.
 */
#include "tests/support/TempPostgres.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "tests/support/LoopbackPort.h"
#include "tests/support/RunProgram.h"

namespace dropfort::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* OWNER = "nobody";

}  // namespace

std::string TempPostgres::BinDir() {
    std::vector<fs::path> found;
    // With the error code, a missing directory yields an empty range instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(entry.path() / "bin/initdb") && fs::exists(entry.path() / "bin/pg_ctl"))
            found.push_back(entry.path() / "bin");
    if (found.empty()) return "";
    // Version folders are numbers: the longest, then the greatest, is the newest.
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        // Each path ends in the version and "bin", so the parent's name is the version. By length
        // "9" sorts before "16", which plain text order would reverse.
        const std::string x = a.parent_path().filename(), y = b.parent_path().filename();
        return x.size() != y.size() ? x.size() < y.size() : x < y;
    });
    return found.back().string();
}

int TempPostgres::RunAsOwner(const std::string& program, const std::vector<std::string>& args, double seconds,
                             std::string* out) const {
    const std::string path = _bin + "/" + program;
    ProgramResult r;
    if (::geteuid() == 0) {
        // The "--" ends runuser's own options, so that those in `args` reach the program.
        std::vector<std::string> all{"-u", OWNER, "--", path};
        all.insert(all.end(), args.begin(), args.end());
        r = RunProgram("/usr/sbin/runuser", all, seconds);
    } else {
        r = RunProgram(path, args, seconds);
    }
    if (out) *out = r.out;
    // Keeps the first failure only, so a later one cannot hide the cause. A failed Query or
    // Restart is recorded here too.
    if (r.exitCode != 0 && _whyNot.empty()) _whyNot = program + ": " + r.out + r.err;
    return r.exitCode;
}

TempPostgres::TempPostgres() {
    _bin = BinDir();
    if (_bin.empty()) {
        _whyNot = "no PostgreSQL server binaries under /usr/lib/postgresql (scripts/setup installs them)";
        return;
    }
    _folder = _dir.path().string();
    _data = _folder + "/data";
    if (::geteuid() == 0) {
        const passwd* owner = ::getpwnam(OWNER);
        // Has to come before initdb, which creates the data folder inside this one as the owner.
        if (!owner || ::chown(_folder.c_str(), owner->pw_uid, owner->pw_gid) != 0) {
            _whyNot = std::string("cannot give the temporary folder to ") + OWNER;
            return;
        }
    }
    // The cluster asks for no password, which is why Url() carries none.
    if (RunAsOwner("initdb", {"-D", _data, "-U", "dropfort", "-A", "trust", "-E", "UTF8", "--no-sync"},
                   120) != 0)
        return;
    _port = FreeLoopbackPort();
    const std::string options = "-p " + std::to_string(_port) + " -k " + _folder +
                                " -c listen_addresses=127.0.0.1 -c max_connections=200";
    // With -w, pg_ctl returns once the server is ready or its own 60 s are over; the 90 s outside
    // leave it time to report that failure itself.
    if (RunAsOwner("pg_ctl",
                   {"-D", _data, "-l", _folder + "/server.log", "-o", options, "-w", "-t", "60", "start"},
                   90) != 0)
        return;
    _running = true;
}

TempPostgres::~TempPostgres() {
    // An immediate stop skips the shutdown checkpoint, as the data is thrown away. This body runs
    // before _dir is destroyed, so the server is stopped before its folder is removed.
    if (_running) RunAsOwner("pg_ctl", {"-D", _data, "-m", "immediate", "-w", "stop"}, 60);
}

std::string TempPostgres::Url() const {
    return "postgresql://dropfort@127.0.0.1:" + std::to_string(_port) + "/postgres";
}

bool TempPostgres::Restart() {
    // The log again: else the new server writes to pg_ctl's output, which would stay open.
    _running =
        RunAsOwner("pg_ctl",
                   {"-D", _data, "-l", _folder + "/server.log", "-m", "fast", "-w", "-t", "60", "restart"},
                   90) == 0;
    return _running;
}

std::string TempPostgres::Query(const std::string& sql) const {
    std::string out;
    // Without a startup file, headers or alignment only the bare rows remain: "SELECT 1" gives "1"
    // and a newline.
    if (RunAsOwner("psql", {"-X", "-q", "-A", "-t", "-d", Url(), "-c", sql}, 60, &out) != 0) return "";
    return out;
}

}  // namespace dropfort::test
