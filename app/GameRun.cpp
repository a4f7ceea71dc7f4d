#include "app/GameRun.h"

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <ctime>
#include <iostream>

#include "app/Autoplay.h"
#include "app/diagnostics/SoakReport.h"
#include "app/diagnostics/StrandedWatch.h"
#include "engine/assets/ResourceCache.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequestModule.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderBackends.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/KeyboardOverlay.h"
#include "sdk/Sdks.h"

namespace dropfort {

namespace {
// How long a quitting run waits for its last requests (the analytics session) to leave.
constexpr float EXIT_REQUEST_GRACE_SECONDS = 2.0f;
}  // namespace

GameRun::GameRun(const LaunchOptions& options, const std::string& resources, const engine::DataFolder& data,
                 bool ownsFolder, StartupTimeline timeline)
    : _options(options),
      _timeline(timeline),
      _printLevels(options.headless && options.autoplay),
      _progress(options.levels, STDERR_FILENO, options.headless && options.autoplay) {
    const LaunchOptions& o = _options;
    engine::EngineSettings settings;
    settings.seed = o.seed;
    settings.headless = o.headless;
    _engine = std::make_unique<engine::Engine>(settings);
    engine::Settings::UseOverrides(*_engine, o.overrides);
    if (!o.headless) {
        engine::WindowSettings window;
        window.width = o.windowWidth;
        window.height = o.windowHeight;
        _windowed = engine::Window::Current().Open(window);
        _timeline.Mark("window");
        if (_windowed) {
            engine::UseRenderBackend(engine::RenderBackendKind::Window);
            _timeline.Mark("renderer");
            engine::KeyboardOverlay::Install();
        } else
            engine::Log::Warning("no display: running headless");
    }
    if (!_windowed && !o.screenshot.empty()) {
        engine::UseRenderBackend(engine::RenderBackendKind::Offscreen);
        engine::RenderModule::Current().SetDrawOnlyScreenshotFrames(true);
    }
    engine::Resources::SetRoot(resources);
    if (ownsFolder) {
        engine::PlayerPrefs::Open(data);
        sdk::Sdks::Current().SetDataFolder(data);
    }
    _timeline.Mark("preferences");
    _engine->RunBeforeFirstSceneHooks();
    _timeline.Mark("services");
    if (o.autoplay)
        Autoplay::Enable().SetStyle(o.autoplayStyle == "fast" ? Autoplay::Style::Fast : Autoplay::Style::Aim);
    // Traced autoplay runs also report ball-men stranded outside their tower.
    if (o.autoplay && !o.trace.empty()) StrandedWatch::Enable();
    // Counts finished levels for --levels, and reports for --soak-report.
    if (o.levels > 0 || o.soakReport)
        _soak = &SoakReport::Enable(o.levels, o.soakReport ? &std::cout : nullptr);
    engine::SceneManager::LoadScene(o.scene);

    // A screenshot run without another limit ends once the picture is saved.
    _quitAfterShot = !o.screenshot.empty() && o.maxSeconds <= 0 && o.levels <= 0;
    _last = std::chrono::steady_clock::now();
    engine::QuitSignals::Install();
}

GameRun::~GameRun() = default;

bool GameRun::Frame() {
    const LaunchOptions& o = _options;
    engine::Engine& engine = *_engine;
    if (engine.quitRequested() || (o.maxSeconds > 0 && engine.time() >= o.maxSeconds)) return false;
    float dt = 1.0f / 60.0f;  // headless: the manual clock, as fast as it runs
    if (_windowed) {
        const auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<float>(now - _last).count();
        _last = now;
    }
    if (!o.screenshot.empty() && !_shotRequested && engine.time() + 1e-4 >= o.screenshotAt) {
        engine::Screenshot::CaptureNextFrame(o.screenshot);
        _shotRequested = true;
    }
    _levels.Follow();
    // The scene asked for above is built at the end of the first frame, so the second
    // frame is the first one drawn with it.
    const bool sceneFrame = engine.frameCount() >= 1;
    engine.Frame(dt);
    if (!sceneFrame && engine::SceneManager::activeSceneName().empty()) {
        // Its errors are logged; without it there is nothing to play, only to wait for.
        engine::Log::Error("the first scene \"" + o.scene + "\" could not be loaded; nothing to play");
        _status = EXIT_RESOURCE_ERRORS;
        return false;
    }
    _levels.WriteTrace();
    for (; _printed < _levels.results().size(); ++_printed)
        if (_printLevels) {
            _progress.Clear();
            std::cout << LevelResults::Line(_levels.results()[_printed]) << std::endl;
        }
    if (_progress.enabled()) _progress.Update(static_cast<int>(_levels.results().size()), _levels.wins());
    if (o.levels > 0 && static_cast<int>(_levels.results().size()) >= o.levels) return false;
    if (o.quitAfterFirstFrame)
        _timeline.Mark(sceneFrame ? "first scene frame" : "frame with the scene built");
    if (o.quitAfterFirstFrame && sceneFrame) {
        engine::Log::Info(_timeline.Summary());
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::cout << "first_frame_ns " << static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec
                  << std::endl;
        return false;
    }
    if (_shotRequested && _quitAfterShot && ++_framesAfterShot >= 1) return false;
    if (engine::QuitSignals::Received()) engine.RequestQuit();
    return true;
}

int GameRun::Finish() {
    if (_finished) return _status;
    _finished = true;
    const LaunchOptions& o = _options;
    engine::Engine& engine = *_engine;
    _progress.Clear();
    if (_printLevels) std::cout << _levels.Summary() << std::endl;
    if (!o.screenshot.empty() && !(_shotRequested && engine::RenderModule::Current().lastScreenshotSaved())) {
        std::cerr << "dropfort: --screenshot " << o.screenshot
                  << (_shotRequested ? ": could not be saved\n" : ": the run ended before --at\n");
        _status = EXIT_FAILED;
    }
    engine.Quit();
    // The scene is gone, and with it what only the cache held; the freed heap goes back
    // before the quit's requests start libcurl.
    engine.Module<engine::ResourceCache>().UnloadUnused();
    if (auto* pool = engine::ObjectPool::Current()) pool->Trim();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    // A run that never sent a request has no web stack to start just to find nothing to wait for.
    if (auto* web = engine.FindModule<engine::WebRequestModule>())
        web->FinishBeforeExit(EXIT_REQUEST_GRACE_SECONDS);
    if (_soak) _soak->PrintVerdict();
    return _status;
}

}  // namespace dropfort
