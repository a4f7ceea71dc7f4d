// Load on the games API, on loopback only: sessions of the game's real shape (an AppData with
// its session and twelve finished games, as the game posts at quit) posted from 32 kept-alive
// connections, first to one server on SQLite, then to two servers sharing one PostgreSQL (a
// server of this program's own, as the tests start it). Prints the sessions answered a second,
// the 99th percentile of the answer time, and how many answered sessions the store lacks.
//   bench_games_api [SESSIONS]   (default 20,000 per store)
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "services/AppData.h"
#include "tests/support/GamesApiServer.h"
#include "tests/support/TempPostgres.h"

using dropfort::test::GamesApiServer;
using dropfort::test::TempPostgres;

namespace {

// Worker threads draw session numbers from one shared counter, build each body locally and post it
// over their own curl handle. Load joins them before it merges their timings, then Report sets the
// count of 200 answers against the lines the store lists. The two stages run one after the other
// and each starts numbering at 0, since each has its own store.
constexpr int CONNECTIONS = 32;

// The session key is unique to n, while device keys repeat: sessions 0 and 997 both come from
// bench-device-0, so a long run gives a device several sessions.
std::string SessionBody(int n) {
    AppData app;
    app.device_key = "bench-device-" + std::to_string(n % 997);
    app.device_platform = 2;
    app.device_model = "Desktop";
    app.device_os_version = "Linux 6.1";
    app.device_memory_size = 16000;
    app.device_processor_count = 8;
    app.device_processor_frequency = 3000;
    app.device_processor_type = "x86_64";
    app.game_key = "dropfort";
    app.game_version = "0.1.0";
    app.game_ab_testing = n % 2 ? "A" : "B";
    app.sdk_version = "1.40.0";
    SessionData& s = app.session.emplace();
    s.key = "bench-session-" + std::to_string(n);
    // These totals agree with the games built below: levels 3, 6, 9 and 12 are lost and the other
    // eight won, and 12 games of 50000 make the 600000 playtime.
    s.nb_win = 8;
    s.nb_lose = 4;
    s.playtime = 600000;
    s.fps = 60;
    s.bundleID = "com.example.dropfort";
    s.mmp = "adjust";
    s.mediation = "house";
    for (const char* event : {"level_start", "level_end", "merge"}) s.events[event] = 12;
    for (int level = 1; level <= 12; ++level) {
        auto game = std::make_shared<GameData>();
        game->level = level;
        game->score = 100.0f * level;
        game->status = level % 3 ? GameData::WIN : GameData::LOSE;
        game->playtime = 50000;
        s.games.push_back(game);
    }
    return app.ToJson().dump();
}

struct LoadResult {
    size_t answered = 0;
    double seconds = 0;
    double p99Ms = 0;
};

// Posts `sessions` sessions numbered from `first`, connection i to servers[i % size].
LoadResult Load(const std::vector<const GamesApiServer*>& servers, int first, int sessions) {
    // One vector per thread, all created before the threads start, so each thread appends to its
    // own without a lock.
    std::vector<std::vector<double>> latencies(CONNECTIONS);
    std::atomic<size_t> answered{0};
    std::atomic<int> next{first};
    const int end = first + sessions;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < CONNECTIONS; ++c)
        threads.emplace_back([&, c] {
            // The handle is reused for the whole loop, which is what keeps the connection open
            // between posts.
            CURL* curl = curl_easy_init();
            const std::string url = servers[c % servers.size()]->Url("analytics/session");
            curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
            // Discards the answer, which curl would otherwise write to stdout among the figures.
            // Returning the full size tells curl that nothing failed; the unary plus turns the
            // lambda into the plain function pointer a variadic call needs.
            curl_easy_setopt(
                curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
            // The atomic increment gives each number to one thread only. Every thread leaves on
            // its first number at or past end, so the counter finishes above end.
            for (int n; (n = next++) < end;) {
                const std::string body = SessionBody(n);
                // curl keeps this pointer without copying the text, so body has to live until the
                // transfer returns.
                curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
                curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
                const auto t0 = std::chrono::steady_clock::now();
                // Stays 0 when the transfer fails, so a timeout or refused connection is not
                // counted as answered, though its time still enters the latencies.
                long status = 0;
                if (curl_easy_perform(curl) == CURLE_OK)
                    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
                latencies[c].push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                if (status == 200) ++answered;
            }
            curl_slist_free_all(headers);
            curl_easy_cleanup(curl);
        });
    for (auto& t : threads) t.join();
    LoadResult r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.answered = answered;
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    // With 20000 timings this picks index 19800 of the sorted list; with a single one, index 0.
    if (!all.empty()) r.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    return r;
}

size_t Stored(const GamesApiServer& server) {
    const auto listed = server.List();
    return static_cast<size_t>(std::count(listed.out.begin(), listed.out.end(), '\n'));
}

void Report(const char* store, const LoadResult& r, size_t stored, int sessions) {
    std::printf("%s: %zu of %d sessions answered in %.2f s\n", store, r.answered, sessions, r.seconds);
    std::printf("figure games_api_sessions_per_s_%s %.0f\n", store, r.answered / r.seconds);
    std::printf("figure games_api_p99_ms_%s %.2f\n", store, r.p99Ms);
    // The store can hold more than was answered, for instance when a session is saved but its
    // reply times out. The test keeps the unsigned subtraction from wrapping.
    std::printf("figure games_api_lost_%s %zu\n", store, r.answered > stored ? r.answered - stored : 0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number gives 0 from atoi, which is raised to 1.
    const int sessions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    // Done before any thread exists, because curl's global setup is not thread-safe in every
    // build.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    {
        GamesApiServer sqlite;
        if (!sqlite.started()) {
            std::fprintf(stderr, "bench_games_api: the games-api server did not start\n");
            return 1;
        }
        const LoadResult r = Load({&sqlite}, 0, sessions);
        sqlite.Stop();
        Report("sqlite", r, Stored(sqlite), sessions);
    }
    TempPostgres pg;
    if (!pg.ok()) {
        std::printf("bench_games_api: PostgreSQL skipped: %s\n", pg.whyNot().c_str());
        return 0;
    }
    // Declared after pg, so both servers are destroyed before the database they use.
    GamesApiServer a({}, pg.Url()), b({}, pg.Url());
    if (!a.started() || !b.started()) {
        std::fprintf(stderr, "bench_games_api: the games-api servers on PostgreSQL did not start\n");
        return 1;
    }
    const LoadResult r = Load({&a, &b}, 0, sessions);
    // Listing through one server is enough, as both were given the same database URL.
    Report("postgres", r, Stored(a), sessions);
    return 0;
}
