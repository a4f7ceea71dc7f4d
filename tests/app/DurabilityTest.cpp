#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RunProgram.h"

using dropfort::test::DropfortBinary;
namespace fs = std::filesystem;

namespace {

// Starts the program with its output thrown away; returns its pid.
pid_t Start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    const std::string binary = DropfortBinary();
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// What the trace had written in full before the run ended (a torn last line is not counted):
// the wins it recorded with `level_end`, and whether it entered Win after its last `level_end`.
// The level a win earns is stored between those two lines, so a run killed there may or may not
// have stored it.
struct TracedWins {
    int wins = 0;
    bool unconfirmedWin = false;
};

TracedWins CompletedWins(const fs::path& trace) {
    std::ifstream in(trace, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TracedWins traced;
    size_t begin = 0;
    for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
        const std::string_view line(text.data() + begin, end - begin);
        if (line.find("\"event\":\"level_end\"") != std::string_view::npos) {
            traced.unconfirmedWin = false;
            if (line.find("\"result\":\"Win\"") != std::string_view::npos) ++traced.wins;
        } else if (line.find("\"event\":\"state\"") != std::string_view::npos &&
                   line.find("\"state\":\"Win\"") != std::string_view::npos) {
            traced.unconfirmedWin = true;
        }
    }
    return traced;
}

struct Stored {
    bool file = false;  // the preferences file exists
    std::string integrity;
    int level = 1;  // LEVEL1, 1 when missing
    std::string error;
};

// Opens the preferences as the next run would (read-write, so that a torn transaction rolls back).
Stored ReadPrefs(const fs::path& file) {
    Stored s;
    if (!fs::exists(file)) return s;
    s.file = true;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        s.error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return s;
    }
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        s.integrity = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    else
        s.error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    // A run killed before the table was made leaves an empty file, which reads as a fresh install.
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'LEVEL1'", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            s.level = sqlite3_column_int(stmt, 0);
        else if (rc != SQLITE_DONE)
            s.error = sqlite3_errmsg(db);
    } else if (std::string(sqlite3_errmsg(db)).find("no such table") == std::string::npos) {
        s.error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return s;
}

}  // namespace

// Headless runs killed with SIGKILL at random moments; each folder's runs continue where the last
// one stopped. After every kill the stored level is 1 plus every win the traces completed (plus
// one for a win the run was killed in the middle of recording), and the preferences file is sound.
TEST(Durability, KilledRunsKeepEveryCompletedWinAndASoundPreferencesFile) {
    constexpr int RUNS = 200;
    constexpr int FOLDERS = 8;
    // Two levels and more: kills land before, during and after wins.
    constexpr const char* GAME_SECONDS = "240";
    // Of this process only: other test runs on the machine clear their own.
    const fs::path root = fs::path(testing::TempDir()) / ("durability-" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (int f = 0; f < FOLDERS; ++f) fs::create_directories(root / ("data" + std::to_string(f)));

    auto args = [&](int folder, int run) {
        const fs::path dir = root / ("data" + std::to_string(folder));
        return std::vector<std::string>{
            "--headless",    "--autoplay",
            "--max-seconds", GAME_SECONDS,
            "--seed",        std::to_string(1000 + run),
            "--data-dir",    dir.string(),
            "--trace",       (dir / ("trace" + std::to_string(run) + ".jsonl")).string()};
    };

    // How long one whole run takes here: kill times are drawn up to that.
    const auto t0 = std::chrono::steady_clock::now();
    {
        const fs::path dir = root / "measure";
        int status = 0;
        const pid_t pid = Start({"--headless", "--autoplay", "--max-seconds", GAME_SECONDS, "--seed", "1",
                                 "--data-dir", dir.string()});
        ASSERT_GT(pid, 0);
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a whole run fails";
    }
    const auto runLength =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);

    std::mutex failuresMutex;
    std::vector<std::string> failures;
    std::atomic<int> killed{0}, totalWins{0};
    auto worker = [&](int firstFolder, int step) {
        for (int folder = firstFolder; folder < FOLDERS; folder += step) {
            std::mt19937 rng(static_cast<uint32_t>(7919 * (folder + 1)));
            std::uniform_int_distribution<int64_t> killAt(0, runLength.count());
            int wins = 0;
            int level = 1;  // stored before the run
            for (int run = folder; run < RUNS; run += FOLDERS) {
                const pid_t pid = Start(args(folder, run));
                if (pid <= 0) {
                    std::lock_guard lock(failuresMutex);
                    failures.push_back("cannot start run " + std::to_string(run));
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(killAt(rng)));
                if (kill(pid, SIGKILL) == 0) ++killed;
                int status = 0;
                waitpid(pid, &status, 0);
                const fs::path dir = root / ("data" + std::to_string(folder));
                const TracedWins traced = CompletedWins(dir / ("trace" + std::to_string(run) + ".jsonl"));
                wins += traced.wins;
                const Stored s = ReadPrefs(dir / "prefs.sqlite3");
                // A win is never lost once its line is written, and never stored without one,
                // except by a kill between its store and its line.
                const bool levelKept = s.level == level + traced.wins ||
                                       (traced.unconfirmedWin && s.level == level + traced.wins + 1);
                std::string problem;
                if (!s.error.empty())
                    problem = "SQLite: " + s.error;
                else if (s.file && s.integrity != "ok")
                    problem = "integrity_check: " + s.integrity;
                else if (!levelKept)
                    problem = "LEVEL1 " + std::to_string(s.level) + " after " + std::to_string(level) +
                              " and " + std::to_string(traced.wins) + " wins";
                level = s.level;
                if (!problem.empty()) {
                    std::lock_guard lock(failuresMutex);
                    failures.push_back("run " + std::to_string(run) + " in data" + std::to_string(folder) +
                                       ": " + problem);
                }
            }
            totalWins += wins;
        }
    };
    // Half the cores, two at least: CI may have only two.
    const int workers = std::clamp<int>(static_cast<int>(std::thread::hardware_concurrency()) / 2, 2, 4);
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) threads.emplace_back(worker, w, workers);
    for (auto& t : threads) t.join();

    for (const std::string& f : failures) ADD_FAILURE() << f;
    EXPECT_GT(killed.load(), RUNS / 2) << "most runs must be killed, not finish";
    std::cout << "durability: " << killed.load() << " of " << RUNS << " runs killed, " << totalWins.load()
              << " wins kept\n";
    RecordProperty("wins", totalWins.load());
    RecordProperty("killed", killed.load());
    if (!HasFailure()) fs::remove_all(root);
}
