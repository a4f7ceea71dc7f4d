// Whole levels played headless by the built-in player at the game's shipped settings: the real
// `dropfort --headless --autoplay --levels N --seed S` as a child process, with the child's CPU
// time from wait4 (user and system, whatever its threads did). Each run has a fresh data folder,
// as a first launch. DROPFORT_BINARY=path in the environment measures another build.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/RunBenchmarks.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int LEVELS_PER_RUN = 4;
constexpr int RUNS = 3;
constexpr auto RUN_LIMIT = std::chrono::minutes(5);

std::string Program() {
    if (const char* other = std::getenv("DROPFORT_BINARY"); other && *other) return other;
    return std::string(DROPFORT_BINARY_DIR) + "/dropfort";
}

struct Levels {
    int levels = 0;
    double cpuSeconds = 0;
    double gameSeconds = 0;  // game time of the finished levels, from their lines
    std::string error;
};

// Counts "level K map M RESULT S s" lines.
void ReadLevels(const std::string& output, Levels& into) {
    size_t at = 0;
    while ((at = output.find("level ", at)) != std::string::npos) {
        if (at > 0 && output[at - 1] != '\n') {
            ++at;
            continue;
        }
        const size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const size_t s = line.rfind(" s");
        const size_t space = s == std::string::npos ? std::string::npos : line.rfind(' ', s - 1);
        if (space != std::string::npos) {
            ++into.levels;
            into.gameSeconds += std::atof(line.c_str() + space + 1);
        }
        at = end == std::string::npos ? output.size() : end;
    }
}

Levels Play(int seed) {
    Levels result;
    dropfort::test::ProgramOptions options;
    options.limit = RUN_LIMIT;
    options.stderrFile = "/dev/null";
    dropfort::test::ProgramResult run;
    {
        // A data folder not there yet, as at a first launch.
        const dropfort::test::TempDir data("bench-levels");
        run = dropfort::test::RunProgram(
            {Program(), "--headless", "--autoplay", "--levels", std::to_string(LEVELS_PER_RUN), "--seed",
             std::to_string(seed), "--data-dir", data.File("data").string()},
            options);
    }
    if (!run.started)
        result.error = run.whyNot;
    else if (run.timedOut)
        result.error = "timed out";
    else if (run.exitCode != 0)
        result.error = "exit status " + std::to_string(run.exitCode);
    result.cpuSeconds = run.cpuSeconds;
    ReadLevels(run.out, result);
    if (result.error.empty() && result.levels != LEVELS_PER_RUN)
        result.error = "finished " + std::to_string(result.levels) + " levels";
    return result;
}

Levels g_total;

void BM_HeadlessLevels(benchmark::State& state) {
    int seed = 1;
    for (auto _ : state) {
        const Levels l = Play(seed++);
        if (!l.error.empty()) {
            state.SkipWithError(l.error.c_str());
            g_total.error = l.error;
            return;
        }
        g_total.levels += l.levels;
        g_total.cpuSeconds += l.cpuSeconds;
        g_total.gameSeconds += l.gameSeconds;
        state.SetIterationTime(l.cpuSeconds / l.levels);
    }
    state.SetLabel("CPU seconds per level");
}
BENCHMARK(BM_HeadlessLevels)->Iterations(RUNS)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!bench::RunBenchmarks(argc, argv)) return 1;
    if (!g_total.error.empty() || g_total.levels == 0) {
        std::printf("skipped level figures: %s\n", g_total.error.empty() ? "no run" : g_total.error.c_str());
        return 1;
    }
    std::printf("# %d levels, %.1f s of game time, %.2f s of CPU\n", g_total.levels, g_total.gameSeconds,
                g_total.cpuSeconds);
    std::printf("figure levels_per_cpu_minute %.1f\n", g_total.levels / (g_total.cpuSeconds / 60));
    std::printf("figure level_cpu_ms %.1f\n", 1000 * g_total.cpuSeconds / g_total.levels);
    return 0;
}
