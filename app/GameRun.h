#pragma once
// One run of the game after start-up: the engine, the window and what the frame loop follows
// (levels played, the screenshot, the progress line), one frame at a time, so that either a
// plain loop or the browser's animation frames can drive it.
#include <chrono>
#include <memory>
#include <string>

#include "app/LaunchOptions.h"
#include "app/LevelResults.h"
#include "app/ProgressLine.h"
#include "app/diagnostics/StartupTimeline.h"
#include "engine/platform/DataFolder.h"

namespace engine {
class Engine;
}

namespace dropfort {

class SoakReport;

class GameRun {
public:
    // Starts the engine (and the window unless headless) and asks for the first scene. The
    // preferences and the SDKs' files live in `data` when `ownsFolder`, else in memory.
    GameRun(const LaunchOptions& options, const std::string& resources, const engine::DataFolder& data,
            bool ownsFolder, StartupTimeline timeline);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // One frame; false when the run is over.
    bool Frame();
    // Quits the engine, lets the last requests leave and reports; the exit status.
    int Finish();

    bool headless() const { return _options.headless; }

private:
    LaunchOptions _options;
    StartupTimeline _timeline;
    std::unique_ptr<engine::Engine> _engine;
    bool _windowed = false;
    SoakReport* _soak = nullptr;
    bool _quitAfterShot = false;
    bool _shotRequested = false;
    int _framesAfterShot = 0;
    LevelResults _levels;
    size_t _printed = 0;
    bool _printLevels = false;
    ProgressLine _progress;
    std::chrono::steady_clock::time_point _last;
    int _status = EXIT_DONE;
    bool _finished = false;
};

}  // namespace dropfort
