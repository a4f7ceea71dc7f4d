/*
 * Condenses the runs of a level and style into one LevelStats, prints such rows and checks them
 * against the balance goals. LevelStats::Of filters the results, adds up counts and samples in one
 * pass, and then turns the sums into rates, medians and means per run. PrintTable, PrintMarkdown
 * and MissedGoals work from those finished rows alone and do not go back to the runs. Shares stay
 * between 0 and 1 in the rows and become percentages only when they are printed.
 */
#include "LevelStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace balance {

namespace {

// The value at fraction q of the sorted sample (nearest rank).
float Quantile(std::vector<float> v, float q) {
    // Takes the value at rank ceil(q * n), counted from 1: with 12 values and q = 0.9 that is
    // ceil(10.8) = 11, so index 10. q is expected to be above 0, so that the rank is at least 1.
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(std::ceil(q * static_cast<float>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

float Median(std::vector<float> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count takes the mean of the middle two: 10, 20, 30 and 50 give 25.
    return n % 2 ? v[n / 2] : 0.5f * (v[n / 2 - 1] + v[n / 2]);
}

std::string Format(const char* format, auto... args) {
    char buf[256];
    // Text beyond 255 characters is cut off, which would cost a table row its newline; keep the
    // rows shorter than that.
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

}  // namespace

LevelStats LevelStats::Of(int level, const std::string& style, const std::vector<RunResult>& results) {
    LevelStats s;
    s.level = level;
    s.style = style;
    std::set<std::string> maps;
    std::vector<float> seconds, drops;
    for (const RunResult& r : results) {
        // Runs with an error are left out of `runs` too, so they do not lower the win rate: 45
        // wins in 50 runs of which 5 failed give 45 / 45.
        if (r.level != level || r.style != style || !r.error.empty()) continue;
        ++s.runs;
        // A run whose fight never started holds -1 here and must not enter the drop figures.
        if (r.dropSeconds >= 0) drops.push_back(r.dropSeconds);
        s.suddenDeaths += r.suddenDeath;
        s.stranded += r.stranded;
        if (!r.map.empty()) maps.insert(r.map);
        switch (r.outcome) {
            case Outcome::Win:
                ++s.wins;
                break;
            case Outcome::Lose:
                ++s.losses;
                break;
            case Outcome::Left:
                ++s.left;
                break;
            case Outcome::Unfinished:
                ++s.unfinished;
                break;
        }
        // Runs that were left or cut count with the time they lasted, so they pull the median and
        // the maximum as well.
        seconds.push_back(r.seconds);
        for (int t = 0; t < 2; ++t) {
            s.merges[t] += static_cast<float>(r.merges[t]);
            s.spawned[t] += static_cast<float>(r.spawned[t]);
            s.activated[t] += static_cast<float>(r.activated[t]);
        }
    }
    for (const std::string& m : maps) s.maps += (s.maps.empty() ? "" : ",") + m;
    // With no runs the figures keep their zeros; going on would divide by zero and read the
    // maximum of an empty list.
    if (s.runs == 0) return s;
    const auto n = static_cast<float>(s.runs);
    s.winRate = static_cast<float>(s.wins) / n;
    s.medianSeconds = Median(seconds);
    s.p90Seconds = Quantile(seconds, 0.9f);
    s.maxSeconds = *std::max_element(seconds.begin(), seconds.end());
    if (!drops.empty()) {
        s.medianDrop = Median(drops);
        s.minDrop = *std::min_element(drops.begin(), drops.end());
    }
    for (int t = 0; t < 2; ++t) {
        s.merges[t] /= n;
        s.spawned[t] /= n;
        s.activated[t] /= n;
    }
    return s;
}

// A list of maps longer than 6 characters is shown as "random" to keep the column's width: "Map3"
// fits, "Map3,Map4" does not.
void PrintTable(std::ostream& out, const std::vector<LevelStats>& levels) {
    out << "level style map    runs  win%  lose left cut  median   p90   max  drop med/min  sudden stranded  "
           "merges b/r   spawned b/r  fielded b/r\n";
    for (const LevelStats& s : levels)
        out << Format(
            "%5d %-5s %-6s %4d %5.0f %5d %4d %3d %7.1f %5.1f %5.1f %6.1f/%-5.1f %6d %8d %6.1f/%-5.1f "
            "%6.1f/%-5.1f %6.1f/%-5.1f\n",
            s.level, s.style.c_str(), s.maps.size() > 6 ? "random" : s.maps.c_str(), s.runs, 100 * s.winRate,
            s.losses, s.left, s.unfinished, s.medianSeconds, s.p90Seconds, s.maxSeconds, s.medianDrop,
            s.minDrop, s.suddenDeaths, s.stranded, s.merges[0], s.merges[1], s.spawned[0], s.spawned[1],
            s.activated[0], s.activated[1]);
}

// Differs from PrintTable in that runs left and runs cut share the "left" column.
void PrintMarkdown(std::ostream& out, const std::vector<LevelStats>& levels) {
    out << "| level | style | map | runs | win % | lost | left | median s | p90 s | drop phase median / min "
           "s | "
           "sudden death | merges blue/red | fielded blue/red |\n"
           "|---:|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const LevelStats& s : levels)
        out << Format(
            "| %d | %s | %s | %d | %.0f | %d | %d | %.1f | %.1f | %.1f / %.1f | %d | %.1f / %.1f | "
            "%.1f / %.1f |\n",
            s.level, s.style.c_str(), s.maps.size() > 6 ? "random" : s.maps.c_str(), s.runs, 100 * s.winRate,
            s.losses, s.left + s.unfinished, s.medianSeconds, s.p90Seconds, s.medianDrop, s.minDrop,
            s.suddenDeaths, s.merges[0], s.merges[1], s.activated[0], s.activated[1]);
}

std::vector<std::string> MissedGoals(const std::vector<LevelStats>& levels, float minDrop) {
    std::vector<std::string> missed;
    for (const LevelStats& s : levels) {
        const std::string where = "level " + std::to_string(s.level) + " " + s.style + ": ";
        if (s.left + s.unfinished > 0)
            missed.push_back(where + std::to_string(s.left) + " left, " + std::to_string(s.unfinished) +
                             " cut");
        if (s.stranded > 0) missed.push_back(where + std::to_string(s.stranded) + " stranded ball-men");
        // The goals from here on bind the fast style only.
        if (s.style != "fast") continue;
        if (s.minDrop < minDrop)
            missed.push_back(where + Format("drop phase %.1f s < %.0f s", s.minDrop, minDrop));
        // Looks up the aim row of the same level. An equal win rate passes, and when aim was not
        // played there is nothing to compare.
        for (const LevelStats& aim : levels)
            if (aim.level == s.level && aim.style == "aim" && s.winRate > aim.winRate)
                missed.push_back(
                    where + Format("win rate %.0f%% above aim's %.0f%%", 100 * s.winRate, 100 * aim.winRate));
    }
    return missed;
}

}  // namespace balance
