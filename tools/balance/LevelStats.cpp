#include "LevelStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace balance {

namespace {

// The value at fraction q of the sorted sample (nearest rank).
float Quantile(std::vector<float> v, float q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(std::ceil(q * static_cast<float>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

float Median(std::vector<float> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5f * (v[n / 2 - 1] + v[n / 2]);
}

std::string Format(const char* format, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

}  // namespace

LevelStats LevelStats::Of(int level, const std::vector<RunResult>& results) {
    LevelStats s;
    s.level = level;
    std::set<std::string> maps;
    std::vector<float> seconds;
    for (const RunResult& r : results) {
        if (r.level != level || !r.error.empty()) continue;
        ++s.runs;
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
        seconds.push_back(r.seconds);
        for (int t = 0; t < 2; ++t) {
            s.merges[t] += static_cast<float>(r.merges[t]);
            s.spawned[t] += static_cast<float>(r.spawned[t]);
            s.activated[t] += static_cast<float>(r.activated[t]);
        }
    }
    for (const std::string& m : maps) s.maps += (s.maps.empty() ? "" : ",") + m;
    if (s.runs == 0) return s;
    const auto n = static_cast<float>(s.runs);
    s.winRate = static_cast<float>(s.wins) / n;
    s.medianSeconds = Median(seconds);
    s.p90Seconds = Quantile(seconds, 0.9f);
    s.maxSeconds = *std::max_element(seconds.begin(), seconds.end());
    for (int t = 0; t < 2; ++t) {
        s.merges[t] /= n;
        s.spawned[t] /= n;
        s.activated[t] /= n;
    }
    return s;
}

void PrintTable(std::ostream& out, const std::vector<LevelStats>& levels) {
    out << "level map    runs  win%  lose left cut  median   p90   max  merges b/r   spawned b/r  "
           "fielded b/r\n";
    for (const LevelStats& s : levels)
        out << Format(
            "%5d %-6s %4d %5.0f %5d %4d %3d %7.1f %5.1f %5.1f %6.1f/%-5.1f %6.1f/%-5.1f "
            "%6.1f/%-5.1f\n",
            s.level, s.maps.size() > 6 ? "random" : s.maps.c_str(), s.runs, 100 * s.winRate, s.losses, s.left,
            s.unfinished, s.medianSeconds, s.p90Seconds, s.maxSeconds, s.merges[0], s.merges[1], s.spawned[0],
            s.spawned[1], s.activated[0], s.activated[1]);
}

void PrintMarkdown(std::ostream& out, const std::vector<LevelStats>& levels) {
    out << "| level | map | runs | win % | lost | left | median s | p90 s | max s | merges blue/red | "
           "spawned blue/red | fielded blue/red |\n"
           "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const LevelStats& s : levels)
        out << Format(
            "| %d | %s | %d | %.0f | %d | %d | %.1f | %.1f | %.1f | %.1f / %.1f | %.1f / %.1f | "
            "%.1f / %.1f |\n",
            s.level, s.maps.size() > 6 ? "random" : s.maps.c_str(), s.runs, 100 * s.winRate, s.losses,
            s.left + s.unfinished, s.medianSeconds, s.p90Seconds, s.maxSeconds, s.merges[0], s.merges[1],
            s.spawned[0], s.spawned[1], s.activated[0], s.activated[1]);
}

}  // namespace balance
