#pragma once
// The figures of one level over its seeds, and the table that prints them.
#include <ostream>
#include <string>
#include <vector>

#include "BalanceRun.h"

namespace balance {

struct LevelStats {
    int level = 0;
    std::string style;  // of the built-in player
    std::string maps;   // the map templates played ("Map3", or several beyond the catalogue)
    int runs = 0, wins = 0, losses = 0, left = 0, unfinished = 0;
    float winRate = 0;  // wins / runs, 0..1; a level left or cut counts as not won
    float medianSeconds = 0, p90Seconds = 0, maxSeconds = 0;
    float merges[2] = {0, 0};           // mean per run, Blue and Red
    float spawned[2] = {0, 0};          // mean per run
    float activated[2] = {0, 0};        // mean per run: ball-men fielded
    float medianDrop = 0, minDrop = 0;  // game seconds from Playing to the fight, over runs that fought
    int suddenDeaths = 0;               // runs ended by the stalled-fight rule
    int stranded = 0;                   // ball-men stranded outside their tower, all runs

    // Results of one level and style, in any order (runs with an error are left out).
    static LevelStats Of(int level, const std::string& style, const std::vector<RunResult>& results);
};

void PrintTable(std::ostream& out, const std::vector<LevelStats>& levels);
// The same table in Markdown, for the README.
void PrintMarkdown(std::ostream& out, const std::vector<LevelStats>& levels);
// The goals that do not hold, one line each: a fast drop phase under `minDrop` seconds, a fast
// win rate above the aiming one, left plays, stranded ball-men. Empty when all hold.
std::vector<std::string> MissedGoals(const std::vector<LevelStats>& levels, float minDrop);

}  // namespace balance
