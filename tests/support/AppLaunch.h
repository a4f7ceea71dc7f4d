#pragma once
// One run of the program inside the test process, started the way the dropfort program starts
// it (data folder, preferences, attribution journals, trace, before-first-scene hooks, first
// scene), so a test can step its frames and press its buttons. Everything else (the service
// tree, the house-ads SDK) is the program's own. The settings of `--set` go to the launch's
// engine, as the program hands its command line's to its own.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/platform/SettingOverrides.h"
#include "tests/support/TempDir.h"
#include "tests/support/TraceLog.h"

namespace dropfort::test {

// A copy of the shipped resources with the files of `overlay` (a fixture folder laid out like
// resources/) copied over it, in a temporary folder removed with it.
class ResourcesCopy {
public:
    explicit ResourcesCopy(const std::filesystem::path& overlay);
    const std::filesystem::path& path() const { return _dir.path(); }

private:
    TempDir _dir{"resources"};
};

// An SDK key of the right form for the ad-mediation SDK (86 letters, digits, '_' and '-').
std::string TestSdkKey();
// A key for the second attribution service, which refuses to start without one.
std::string TestAttributionKey();

struct AppLaunchOptions {
    std::filesystem::path resources = DROPFORT_RESOURCES_DIR;
    std::string scene;                                      // empty: no scene besides the service tree
    std::filesystem::path dataDir;                          // required
    std::filesystem::path trace;                            // empty: no trace file
    engine::SettingOverrides overrides;                     // a parsed command line's
    std::vector<std::pair<std::string, std::string>> sets;  // as `--set NAME=VALUE`, over `overrides`
    uint32_t seed = 1;
    bool window = false;  // a real window with its render backend (needs a display)
};

class AppLaunch {
public:
    // Fails the current test (and leaves ok() false) when a setting is refused or the window
    // cannot open.
    explicit AppLaunch(const AppLaunchOptions& options);
    ~AppLaunch();
    AppLaunch(const AppLaunch&) = delete;
    AppLaunch& operator=(const AppLaunch&) = delete;

    bool ok() const { return _ok; }
    // One frame of 1/60 s, as the headless program steps.
    void Frame() { engine->Frame(FRAME); }
    // Frames until `done` holds, at most `seconds` of real time; true when it held.
    template <class F>
    bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME) && !done(); ++i) Frame();
        return done();
    }
    // The program's quit: quit callbacks (the session is posted), then a bounded wait for the
    // last requests; closes the trace. Idempotent.
    void Quit();

    static constexpr float FRAME = 1.0f / 60.0f;
    std::optional<engine::Engine> engine;

private:
    bool _ok = false;
    bool _quit = false;
};

}  // namespace dropfort::test
