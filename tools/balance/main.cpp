// dropfort-balance: plays each level alone with many seeds, headless with the built-in player,
// several programs at once, and reports per level the win rate, the length in game seconds,
// merges and ball-men spawned and fielded, the drop phase's length, sudden deaths and stranded
// ball-men, for each style of the built-in player; optionally as a PNG chart and a Markdown
// table. It ends with the goals that do not hold (exit status 3 when there are any).
//
//   dropfort-balance --bin build/dropfort --levels 1-12 --seeds 100 -j 6 --png docs/balance.png
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "BalanceChart.h"
#include "BalanceRun.h"
#include "LevelStats.h"

namespace {

// "1-12" or "5": the first and last level.
bool ParseLevels(const std::string& text, int& first, int& last) {
    // "1-12" splits at the dash into 1 and 12, while "5" has no dash and serves as both ends. Text
    // without a leading number makes stoi throw, as "-3" does because nothing stands before its
    // dash, and "3-1" fails the order test at the end.
    const auto dash = text.find('-');
    try {
        first = std::stoi(text.substr(0, dash));
        last = dash == std::string::npos ? first : std::stoi(text.substr(dash + 1));
    } catch (const std::exception&) {
        return false;
    }
    return first >= 1 && last >= first;
}

}  // namespace

// Builds the complete list of runs first, lets a pool of threads work through it, and reports only
// after all of them have finished. Progress goes to stderr and the table and goals to stdout, so
// the report can be redirected by itself.
int main(int argc, char** argv) {
    CLI::App app{"Plays levels x seeds headless with the built-in player and reports the balance"};
    std::string bin = "build/dropfort", resources, levelsText = "1-12", png, markdown, workRoot;
    std::vector<std::string> styles = {"aim", "fast"};
    float minDrop = 20;
    int seeds = 50, jobs = 4;
    uint32_t firstSeed = 1;
    float maxSeconds = 200;
    bool keep = false;
    app.add_option("--bin", bin, "the dropfort program")->capture_default_str();
    app.add_option("--resources", resources, "resources folder (default: the program's own)");
    app.add_option("--levels", levelsText, "levels to play, \"N\" or \"A-B\"")->capture_default_str();
    app.add_option("--seeds", seeds, "seeds per level")->capture_default_str()->check(CLI::PositiveNumber);
    // Must be positive because seed 0 would make the game take its seed from the clock, and the
    // run could not be repeated.
    app.add_option("--first-seed", firstSeed, "first seed")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("-j,--jobs", jobs, "programs run at once")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    app.add_option("--max-seconds", maxSeconds, "game seconds after which a run is cut")
        ->capture_default_str();
    app.add_option("--png", png, "write the chart to this PNG file");
    app.add_option("--markdown", markdown, "write the table in Markdown to this file");
    app.add_option("--work", workRoot, "folder for the runs' data (default: a temporary one)");
    app.add_flag("--keep", keep, "keep each run's trace and log");
    // Styles may be given as one comma-separated value, and each of them is checked against the
    // two names.
    app.add_option("--styles", styles, "styles of the built-in player to play")
        ->delimiter(',')
        ->check(CLI::IsMember({"aim", "fast"}))
        ->capture_default_str();
    app.add_option("--min-drop", minDrop, "game seconds the fast style's drop phase must last at least")
        ->capture_default_str();
    // The macro returns from main by itself on a bad option and after printing --help.
    CLI11_PARSE(app, argc, argv);

    int first = 0, last = 0;
    if (!ParseLevels(levelsText, first, last)) {
        std::cerr << "--levels: expected N or A-B with 1 <= A <= B\n";
        return 2;
    }
    if (!std::filesystem::exists(bin)) {
        std::cerr << bin << ": no such program (build it first)\n";
        return 2;
    }
    // The process id keeps the folders of two balance programs running at once apart.
    if (workRoot.empty())
        workRoot =
            (std::filesystem::temp_directory_path() / ("dropfort-balance-" + std::to_string(::getpid())))
                .string();

    std::vector<balance::RunSpec> specs;
    for (const std::string& style : styles)
        for (int level = first; level <= last; ++level)
            for (int i = 0; i < seeds; ++i) {
                balance::RunSpec s;
                s.style = style;
                s.binary = std::filesystem::absolute(bin).string();
                s.resources = resources.empty() ? "" : std::filesystem::absolute(resources).string();
                s.level = level;
                // Each style and level gets the same seeds, so the styles are compared on equal
                // terms: 50 seeds from 1 on are 1 to 50.
                s.seed = firstSeed + static_cast<uint32_t>(i);
                s.maxSeconds = maxSeconds;
                s.keep = keep;
                // Style, level and seed name the folder, such as aim-L3-S17. Runs must not share
                // one, since PlayOne empties it before it starts.
                s.workDir = (std::filesystem::path(workRoot) /
                             (style + "-L" + std::to_string(level) + "-S" + std::to_string(s.seed)))
                                .string();
                specs.push_back(s);
            }

    // Sized in full before the threads start, so that each worker can write to its own element
    // without a lock and the vector never moves.
    std::vector<balance::RunResult> results(specs.size());
    std::atomic<size_t> next{0};
    // Guards `done` and keeps the progress lines whole.
    std::mutex printing;
    size_t done = 0;
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back([&] {
            // The atomic increment gives each index to one worker only. A worker stops when its
            // index is past the end, so with more jobs than runs the spare ones end at once.
            for (size_t i; (i = next++) < specs.size();) {
                // Blocks until the game has ended, so it stays outside the lock; under it the runs
                // would go one at a time.
                results[i] = balance::PlayOne(specs[i]);
                const std::lock_guard lock(printing);
                const balance::RunResult& r = results[i];
                std::cerr << "[" << ++done << "/" << specs.size() << "] " << r.style << " level " << r.level
                          << " seed " << r.seed << " " << (r.map.empty() ? "-" : r.map) << " "
                          << balance::OutcomeName(r.outcome) << " " << r.seconds << " s"
                          << (r.error.empty() ? "" : " (" + r.error + ")") << "\n";
            }
        });
    // The results may be read and the work folder removed only once no worker is running.
    for (std::thread& w : workers) w.join();
    if (!keep) std::filesystem::remove_all(workRoot);

    std::vector<balance::LevelStats> levels;
    int errors = 0;
    for (const balance::RunResult& r : results) errors += !r.error.empty();
    // Levels go outside and styles inside, so that the table shows the styles of a level together
    // and the chart gets its levels in ascending order.
    for (int level = first; level <= last; ++level)
        for (const std::string& style : styles)
            levels.push_back(balance::LevelStats::Of(level, style, results));
    balance::PrintTable(std::cout, levels);
    if (errors) std::cout << errors << " runs gave no result\n";
    const std::vector<std::string> missed = balance::MissedGoals(levels, minDrop);
    for (const std::string& m : missed) std::cout << "goal missed: " << m << "\n";
    if (missed.empty()) std::cout << "all goals hold\n";
    if (!markdown.empty()) {
        std::ofstream md(markdown);
        balance::PrintMarkdown(md, levels);
    }
    // The chart's title shows the number of seeds asked for, not the number of runs that gave a
    // result.
    if (!png.empty() && !balance::WriteChart(png, levels, seeds)) {
        std::cerr << png << ": cannot write the chart\n";
        return 1;
    }
    // Failed runs outrank missed goals, as figures with gaps in them say less about the goals: 1
    // for errors, 3 for goals missed, 0 otherwise.
    return errors ? 1 : missed.empty() ? 0 : 3;
}
