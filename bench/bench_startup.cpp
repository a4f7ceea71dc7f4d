// Start-up time and peak memory of the real program, measured from outside: each run starts the
// `dropfort` binary with --quit-after-first-frame, takes the time from just before the process is
// created to the monotonic time it prints after its first frame with the first scene in place,
// and the child's peak resident memory from wait4. Headless runs need nothing; windowed runs
// (the game's window and the bare SDL2 window of tools/bare-window, the yardstick) run on a
// private Xvfb display that this program starts and stops, and are skipped, with the reason,
// when it cannot start. The figures are medians over the timed runs, after one warm-up run.
// DROPFORT_BINARY=path in the environment measures another build of the game instead.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Xvfb.h"

namespace {

namespace fs = std::filesystem;

constexpr int HEADLESS_RUNS = 15;
constexpr int WINDOW_RUNS = 9;
constexpr auto RUN_LIMIT = std::chrono::seconds(60);
// A usual desktop; the game's window takes 90% of its height at 9:16, like on a real screen.
constexpr int DISPLAY_WIDTH = 1920, DISPLAY_HEIGHT = 1080;

enum class Kind { Headless, Window, BareWindow };

struct Samples {
    std::vector<double> ms, rssMb;
    std::string skipped;  // why there are no samples
};

std::map<Kind, Samples> g_samples;
std::unique_ptr<dropfort::test::Xvfb> g_display;
std::string g_displayError;  // why there is no display
fs::path g_dataDir;

// Peak resident memory of this process so far (ru_maxrss), in MiB.
double SelfPeakRssMb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

fs::path ThisProgramFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : self.parent_path();
}

// A compile-time path when the build gave one, else the program beside this one or in the
// build folder above it.
fs::path FindProgram(const char* builtPath, const std::vector<fs::path>& besides) {
    if (builtPath && *builtPath && fs::exists(builtPath)) return builtPath;
    for (const fs::path& p : besides)
        if (fs::exists(p)) return p;
    return {};
}

fs::path GameProgram() {
    // Another build of the game, to compare two builds on the same machine in one sitting.
    if (const char* other = std::getenv("DROPFORT_BINARY"); other && *other)
        return fs::exists(other) ? other : "";
#ifdef DROPFORT_BINARY
    const char* built = DROPFORT_BINARY;
#else
    const char* built = nullptr;
#endif
    const fs::path here = ThisProgramFolder();
    return FindProgram(built, {here / "dropfort", here.parent_path() / "dropfort"});
}

fs::path BareWindowProgram() {
#ifdef DROPFORT_BARE_WINDOW_BINARY
    const char* built = DROPFORT_BARE_WINDOW_BINARY;
#else
    const char* built = nullptr;
#endif
    const fs::path here = ThisProgramFolder();
    return FindProgram(built, {here / "dropfort-bare-window",
                               here.parent_path() / "tools" / "bare-window" / "dropfort-bare-window"});
}

std::string Tail(const fs::path& file, size_t lines) {
    std::ifstream in(file);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    std::string out;
    for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) out += all[i] + "\n";
    return out;
}

struct Measured {
    double ms = 0, rssMb = 0;
    std::string error;
};

Measured RunOnce(Kind kind) {
    std::vector<std::string> argv;
    std::vector<std::string> env;
    if (kind == Kind::BareWindow) {
        argv = {BareWindowProgram().string()};
    } else {
        argv = {GameProgram().string(), "--quit-after-first-frame", "--seed", "1",
                "--data-dir",           g_dataDir.string()};
        if (kind == Kind::Headless) argv.push_back("--headless");
    }
    if (kind != Kind::Headless) env.push_back("DISPLAY=" + g_display->display());
    const fs::path errors = g_dataDir / "stderr.txt";
    dropfort::test::ProgramOptions options;
    options.env = env;
    options.limit = RUN_LIMIT;
    options.stderrFile = errors.string();
    const dropfort::test::ProgramResult run = dropfort::test::RunProgram(argv, options);

    Measured m;
    const int64_t firstFrame = dropfort::test::FirstFrameNs(run.out);
    if (!run.started)
        m.error = run.whyNot;
    else if (run.timedOut)
        m.error = argv[0] + " did not finish in time";
    else if (run.exitCode != 0 || firstFrame < 0)
        m.error = argv[0] + " exited with status " + std::to_string(run.exitCode) +
                  (firstFrame < 0 ? " without a first frame" : "") + "; its last errors:\n" + Tail(errors, 8);
    if (!m.error.empty()) return m;
    m.ms = static_cast<double>(firstFrame - run.spawnNs) / 1e6;
    m.rssMb = run.peakRssMb;
    return m;
}

std::optional<std::string> Unavailable(Kind kind) {
    if (kind == Kind::BareWindow ? BareWindowProgram().empty() : GameProgram().empty())
        return std::string("program not found (build it first)");
    if (kind != Kind::Headless && g_display->display().empty())
        return "no virtual display: " + g_displayError;
    return std::nullopt;
}

void BM_Startup(benchmark::State& state, Kind kind) {
    Samples& samples = g_samples[kind];
    if (const auto why = Unavailable(kind)) {
        samples.skipped = *why;
        state.SkipWithError(why->c_str());
        return;
    }
    // The first run fills the page cache and the data folder; it is not counted.
    if (const Measured warm = RunOnce(kind); !warm.error.empty()) {
        samples.skipped = warm.error;
        state.SkipWithError(warm.error.c_str());
        return;
    }
    for (auto _ : state) {
        const Measured m = RunOnce(kind);
        if (!m.error.empty()) {
            samples.skipped = m.error;
            state.SkipWithError(m.error.c_str());
            break;
        }
        state.SetIterationTime(m.ms / 1000.0);
        samples.ms.push_back(m.ms);
        samples.rssMb.push_back(m.rssMb);
    }
    if (!samples.rssMb.empty()) state.counters["peak_rss_mb"] = samples.rssMb.back();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void PrintFigures(Kind kind, const char* name) {
    const Samples& s = g_samples[kind];
    if (s.ms.empty()) {
        std::printf("skipped %s figures: %s\n", name, s.skipped.empty() ? "not run" : s.skipped.c_str());
        return;
    }
    std::printf("figure startup_%s_ms %.1f\n", name, Median(s.ms));
    const double rss = Median(s.rssMb);
    std::printf("figure peak_rss_%s_mb %.1f\n", name, rss);
    if (rss <= SelfPeakRssMb())
        std::printf("note: peak_rss_%s_mb is not above this program's own peak: it is an upper bound\n",
                    name);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    const dropfort::test::TempDir folder("bench-startup");
    g_dataDir = folder.path();
    g_display = std::make_unique<dropfort::test::Xvfb>(DISPLAY_WIDTH, DISPLAY_HEIGHT);
    g_display->Start(g_displayError);

    benchmark::RegisterBenchmark("startup/headless", BM_Startup, Kind::Headless)
        ->Iterations(HEADLESS_RUNS)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/window", BM_Startup, Kind::Window)
        ->Iterations(WINDOW_RUNS)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/bare_window", BM_Startup, Kind::BareWindow)
        ->Iterations(WINDOW_RUNS)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    g_display.reset();

    // A child's ru_maxrss is never below the peak of the process that spawned it (the kernel
    // carries the old image's high-water mark across exec): this program links nothing of the
    // game so that its own peak stays far below the figures.
    std::printf("bench process peak rss %.1f MB\n", SelfPeakRssMb());
    PrintFigures(Kind::Headless, "headless");
    PrintFigures(Kind::Window, "window");
    PrintFigures(Kind::BareWindow, "bare_window");
    const Samples &w = g_samples[Kind::Window], &b = g_samples[Kind::BareWindow];
    if (!w.ms.empty() && !b.ms.empty()) {
        std::printf("figure startup_window_over_bare_ms %.1f\n", Median(w.ms) - Median(b.ms));
        std::printf("figure peak_rss_window_over_bare_mb %.1f\n", Median(w.rssMb) - Median(b.rssMb));
    }
    return 0;
}
