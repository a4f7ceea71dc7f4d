#pragma once
// One run of the game inside this process, started as the dropfort program starts it (data
// folder, preferences, SDK data folder, before-first-scene hooks, optional built-in player,
// first scene) with the manual clock. Frames are stepped with the null backend, which builds the
// render list without drawing; Capture draws one frame with the offscreen software backend at
// the run's screen size (the reference portrait size by default) and saves it. Settings are given as `--set`
// would give them and cleared when the run ends. One run at a time (each owns the current engine).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace dropfort::shots {

struct ShotRunOptions {
    std::filesystem::path resources = DROPFORT_RESOURCES_DIR;
    std::string scene = "Scenes/Game";
    std::vector<std::pair<std::string, std::string>> sets;  // as `--set NAME=VALUE`
    uint32_t seed = 1;
    bool autoplay = false;
    // The screen in pixels: the reference portrait size unless a shot shows another window.
    int width = 1248, height = 2688;
};

class ShotRun {
public:
    // ok() false (and logged) when a setting is refused or the data folder is not usable.
    explicit ShotRun(const ShotRunOptions& options);
    ~ShotRun();
    ShotRun(const ShotRun&) = delete;
    ShotRun& operator=(const ShotRun&) = delete;

    bool ok() const { return _ok; }
    static constexpr float FRAME = 1.0f / 60.0f;
    void Frame() { _engine->Frame(FRAME); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until `done` holds, at most `seconds` of game-clock time; true when it held.
    bool RunUntil(const std::function<bool()>& done, float seconds);
    // Draws the next frame with pixels and saves it at `path` (see SavePicture).
    bool Capture(const std::filesystem::path& path);

    // Trace lines written since the run began (the game's events: state, spawn, merge, ...).
    const std::vector<engine::Trace::Json>& trace() const { return _trace; }
    // Index of the first line of `event` at or after `from` whose members match `match`; -1.
    int Find(const std::string& event, size_t from = 0,
             const std::vector<std::pair<std::string, std::string>>& match = {}) const;

    engine::Engine& engine() { return *_engine; }

private:
    std::filesystem::path _data;
    std::optional<engine::Engine> _engine;
    std::vector<engine::Trace::Json> _trace;
    bool _ok = false;
};

}  // namespace dropfort::shots
