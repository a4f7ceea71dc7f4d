#pragma once
// One headless level played by the built-in player: a fresh data folder whose stored level is
// the level asked for, the game run on it with a seed, and what its trace says of that level.
#include <cstdint>
#include <string>

namespace balance {

enum class Outcome { Win, Lose, Left, Unfinished };

const char* OutcomeName(Outcome o);

struct RunSpec {
    std::string binary;         // the dropfort program
    std::string resources;      // empty: the program's own
    std::string workDir;        // a folder of its own for this run (made, then removed)
    int level = 1;              // 1-based, as stored in the LEVEL pref
    uint32_t seed = 1;          // never 0 (0 seeds from the clock)
    float maxSeconds = 200;     // game time before the run is cut
    bool keep = false;          // keep the work folder (trace, log) for a look afterwards
    std::string style = "aim";  // the built-in player's style: "aim" or "fast"
};

struct RunResult {
    int level = 0;
    uint32_t seed = 0;
    std::string map;
    Outcome outcome = Outcome::Unfinished;
    float seconds = 0;          // game time from Playing to the end of the level (or the cut)
    int merges[2] = {0, 0};     // Blue, Red
    int spawned[2] = {0, 0};    // ball-men put on a spawn line
    int activated[2] = {0, 0};  // ball-men that entered the fight
    float dropSeconds = -1;     // game time from Playing to fight_start; -1: the fight never started
    int stranded = 0;           // ball-men that lay still outside their tower, never activated
    bool suddenDeath = false;   // the level ended by the stalled-fight rule
    std::string style;
    std::string error;  // why the run gave nothing, if it did
};

// Writes prefs.sqlite3 in `dataDir` with the stored level; false with `error` set on failure.
bool PrepareDataDir(const std::string& dataDir, int level, std::string& error);

// The first level of a trace: from its first Playing to level_end, or to a Home that left it.
RunResult ReadTrace(const std::string& tracePath, int level, uint32_t seed);

// Plays one level; blocks until the program ends.
RunResult PlayOne(const RunSpec& spec);

}  // namespace balance
