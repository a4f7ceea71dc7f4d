#pragma once
// What the command line asks of one run of the program.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/SettingOverrides.h"

namespace dropfort {

struct LaunchOptions {
    bool headless = false;
    bool autoplay = false;
    std::string autoplayStyle = "aim";  // "aim" or "fast" (see Autoplay::Style)
    int levels = 0;                     // 0: no limit
    float maxSeconds = 0;               // of game time; 0: no limit
    uint32_t seed = 0;                  // 0: from the clock
    std::string dataDir;                // empty: the default data folder
    std::string resources;              // empty: the built-in resources folder
    std::string scene = "Scenes/Game";
    engine::SettingOverrides overrides;  // --set, checked; handed to each engine the run makes
    std::string trace;
    int windowWidth = 0, windowHeight = 0;  // --window-size; 0 × 0: fitted to the display
    std::string screenshot;
    float screenshotAt = 0;
    bool checkResources = false;
    bool importConfig = false;
    // Start-up measurement: after the first frame drawn with the first scene in place, print
    // "first_frame_ns N" (CLOCK_MONOTONIC, nanoseconds) on standard output and quit.
    bool quitAfterFirstFrame = false;
    bool soakReport = false;  // live counts at every Home and a growth verdict at the end
};

// Exit statuses of the program.
constexpr int EXIT_DONE = 0;
// The run could not do what was asked (a screenshot not saved; ImportConfig's failure is the same).
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_BAD_ARGUMENTS = 2;
constexpr int EXIT_RESOURCE_ERRORS = 3;

struct ParseResult {
    std::optional<LaunchOptions> options;  // empty: exit with `exitCode`
    int exitCode = EXIT_DONE;
};

// "WxH" (for example "450x800") as a window size in points within 64..16384 on each side;
// false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height);

// Parses the command line; prints help, version or the error with the usage itself.
ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace dropfort
