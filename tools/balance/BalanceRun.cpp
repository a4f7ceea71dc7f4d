/*
 * Plays one level in a separate process and turns the trace it leaves into a RunResult. PlayOne
 * empties the run's folder, has PrepareDataDir store the level in a new database, runs the program
 * through the shell and hands its trace to ReadTrace. The steps need this order, as the level must
 * be stored before the program starts and the trace is complete only once it has ended. What goes
 * wrong on the way is reported as text in the error field of the result.
 */
#include "BalanceRun.h"

#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace balance {

namespace fs = std::filesystem;

const char* OutcomeName(Outcome o) {
    switch (o) {
        case Outcome::Win:
            return "Win";
        case Outcome::Lose:
            return "Lose";
        case Outcome::Left:
            return "Left";
        case Outcome::Unfinished:
            break;
    }
    return "Unfinished";
}

bool PrepareDataDir(const std::string& dataDir, int level, std::string& error) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        error = dataDir + ": " + ec.message();
        return false;
    }
    sqlite3* db = nullptr;
    const std::string path = (fs::path(dataDir) / "prefs.sqlite3").string();
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, so the message is read from
        // it before it is closed.
        error = path + ": " + sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    // The game's own table; it creates the rest of its keys itself.
    const std::string sql =
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
        "INSERT OR REPLACE INTO prefs VALUES('LEVEL1', 'int', " +
        std::to_string(level) + ");";
    char* message = nullptr;
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok) error = path + ": " + (message ? message : "cannot write");
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

RunResult ReadTrace(const std::string& tracePath, int level, uint32_t seed) {
    RunResult r;
    r.level = level;
    r.seed = seed;
    std::ifstream in(tracePath);
    if (!in) {
        r.error = tracePath + ": no trace";
        return r;
    }
    bool playing = false;
    double start = 0, last = 0;
    // Index into the pairs of counters: 1 for "Red", 0 for any other team or none.
    auto team = [](const nlohmann::json& j) { return j.value("team", "") == "Red" ? 1 : 0; };
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        // A line that is not a whole JSON object, such as one cut off when the program was killed,
        // is skipped and the reading goes on.
        if (j.is_discarded() || !j.is_object()) continue;
        const std::string event = j.value("event", "");
        const double t = j.value("t", 0.0);
        last = t;
        if (!playing) {
            if (event == "state" && j.value("state", "") == "Playing") {
                playing = true;
                start = t;
            }
            continue;
        }
        if (event == "merge") {
            ++r.merges[team(j)];
        } else if (event == "spawn") {
            ++r.spawned[team(j)];
        } else if (event == "activate") {
            ++r.activated[team(j)];
        } else if (event == "fight_start") {
            // Only the first fight_start counts, since dropSeconds is negative until then.
            if (r.dropSeconds < 0) r.dropSeconds = static_cast<float>(t - start);
        } else if (event == "stranded") {
            ++r.stranded;
        } else if (event == "sudden_death") {
            r.suddenDeath = true;
        } else if (event == "level_end") {
            r.map = j.value("map", "");
            r.outcome = j.value("result", "") == "Win" ? Outcome::Win : Outcome::Lose;
            r.seconds = static_cast<float>(t - start);
            return r;
        } else if (event == "state" && j.value("state", "") == "Home") {
            // The built-in player left a fight that nobody could end.
            r.outcome = Outcome::Left;
            r.seconds = static_cast<float>(t - start);
            return r;
        }
    }
    if (!playing) r.error = tracePath + ": the level never started";
    // Without an end event the outcome stays Unfinished and the length runs to the last event
    // read: Playing at 2 s and a last event at 202 s give 200 s.
    r.seconds = static_cast<float>(last - start);
    return r;
}

namespace {

std::string Quote(const std::string& s) {
    std::string q = "'";
    // A quote inside closes the string, adds an escaped quote and opens it again, so it's becomes
    // 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

RunResult PlayOne(const RunSpec& spec) {
    const fs::path dir(spec.workDir);
    std::error_code ec;
    // Clears what an earlier run left here, so that its trace cannot be read as the result of this
    // one.
    fs::remove_all(dir, ec);
    RunResult failed;
    failed.level = spec.level;
    failed.seed = spec.seed;
    failed.style = spec.style;
    if (!PrepareDataDir((dir / "data").string(), spec.level, failed.error)) return failed;
    const std::string trace = (dir / "trace.jsonl").string();
    std::string cmd = Quote(spec.binary) + " --headless --autoplay --levels 1 --seed " +
                      std::to_string(spec.seed) + " --autoplay-style " + Quote(spec.style) +
                      " --max-seconds " + std::to_string(spec.maxSeconds) + " --data-dir " +
                      Quote((dir / "data").string()) + " --trace " + Quote(trace);
    if (!spec.resources.empty()) cmd += " --resources " + Quote(spec.resources);
    cmd += " > " + Quote((dir / "out.txt").string()) + " 2>&1";
    const int status = std::system(cmd.c_str());
    RunResult r = ReadTrace(trace, spec.level, spec.seed);
    r.style = spec.style;
    // A bad exit status counts as an error only when the trace shows no end of the level; a level
    // that was won, lost or left keeps its result. A process ended by a signal has no exit code
    // and is given as -1.
    if (status != 0 && r.error.empty() && r.outcome == Outcome::Unfinished)
        r.error = "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    if (!spec.keep) fs::remove_all(dir, ec);
    return r;
}

}  // namespace balance
