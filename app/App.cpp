#include "app/App.h"

#include <iostream>

#include "app/Autoplay.h"
#include "app/DesktopConsole.h"
#include "app/ImportConfig.h"
#include "app/LaunchOptions.h"
#include "app/LevelResults.h"
#include "app/ProgressLine.h"
#include "app/ResourcesFolder.h"
#include "app/SoakReport.h"
#include "app/StartupTimeline.h"
#include "app/StrandedWatch.h"
#include "engine/assets/CheckResources.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/WebRequestModule.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderBackends.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/KeyboardOverlay.h"
#include "sdk/Sdks.h"
#include "services/ServiceSecrets.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace dropfort {

namespace {
// How long a quitting run waits for its last requests (the analytics session) to leave.
constexpr float EXIT_REQUEST_GRACE_SECONDS = 2.0f;
}  // namespace

int App::Main(int argc, char** argv) {
    StartupTimeline timeline;
    ParseResult parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    const LaunchOptions& o = *parsed.options;

    const std::string resources = FindResourcesFolder(o.resources);
    if (resources.empty()) {
        std::cerr << "dropfort: no resources folder beside the program (../share/games/dropfort); "
                     "give one with --resources\n";
        return EXIT_BAD_ARGUMENTS;
    }
    if (o.checkResources) {
        engine::Engine checker;
        std::vector<std::string> errors = engine::CheckResources(resources);
        // Every file present may load and the run still have nothing to start with.
        const std::string firstScene = o.scene + ".scene.json";
        if (!std::filesystem::exists(std::filesystem::path(resources) / firstScene))
            errors.push_back(firstScene + ": the first scene is missing");
        for (const std::string& e : errors) std::cout << e << "\n";
        const size_t n = errors.size();
        std::cout << "resources: " << (n == 0 ? "no" : std::to_string(n))
                  << (n == 1 ? " error\n" : " errors\n");
        return errors.empty() ? EXIT_DONE : EXIT_RESOURCE_ERRORS;
    }

    const engine::DataFolder data = engine::DataFolder::Open(o.dataDir);
    if (data.ready()) {
        engine::Log::OpenFile(data.File("dropfort.log").string());
        DesktopConsole::Use();
    }
    // A second program on the folder plays on, but keeps what it would store in memory.
    const engine::FolderLock folderLock(data);
    const bool ownsFolder = folderLock.held();
    if (data.ready() && !ownsFolder)
        engine::Log::Warning("data folder " + data.path().string() + ": " + folderLock.failure() +
                             "; this run keeps its preferences and attribution journal in memory");
    ServiceSecrets::Load(data);
    if (o.importConfig) return ImportConfig(resources, data);

    if (!o.trace.empty() && !engine::Trace::Open(o.trace)) return EXIT_BAD_ARGUMENTS;
    timeline.Mark("data folder and log");

    engine::EngineSettings settings;
    settings.seed = o.seed;
    settings.headless = o.headless;
    int status = EXIT_DONE;
    {
        engine::Engine engine(settings);
        bool windowed = false;
        if (!o.headless) {
            engine::WindowSettings window;
            window.width = o.windowWidth;
            window.height = o.windowHeight;
            windowed = engine::Window::Get().Open(window);
            timeline.Mark("window");
            if (windowed) {
                engine::UseRenderBackend(engine::RenderBackendKind::Window);
                timeline.Mark("renderer");
                engine::KeyboardOverlay::Install();
            } else
                engine::Log::Warning("no display: running headless");
        }
        if (!windowed && !o.screenshot.empty()) {
            engine::UseRenderBackend(engine::RenderBackendKind::Offscreen);
            engine::RenderModule::Get().SetDrawOnlyScreenshotFrames(true);
        }
        engine::Resources::SetRoot(resources);
        if (ownsFolder) {
            engine::PlayerPrefs::Open(data);
            sdk::Sdks::Current().SetDataFolder(data);
        }
        timeline.Mark("preferences");
        engine.RunBeforeFirstSceneHooks();
        timeline.Mark("services");
        if (o.autoplay)
            Autoplay::Enable().SetStyle(o.autoplayStyle == "fast" ? Autoplay::Style::Fast
                                                                  : Autoplay::Style::Aim);
        // Traced autoplay runs also report ball-men stranded outside their tower.
        if (o.autoplay && !o.trace.empty()) StrandedWatch::Enable();
        // Counts finished levels for --levels, and reports for --soak-report.
        SoakReport* soak = nullptr;
        if (o.levels > 0 || o.soakReport)
            soak = &SoakReport::Enable(o.levels, o.soakReport ? &std::cout : nullptr);
        engine::SceneManager::LoadScene(o.scene);

        // A screenshot run without another limit ends once the picture is saved.
        const bool quitAfterShot = !o.screenshot.empty() && o.maxSeconds <= 0 && o.levels <= 0;
        bool shotRequested = false;
        int framesAfterShot = 0;
        LevelResults levels;
        size_t printed = 0;
        const bool printLevels = o.headless && o.autoplay;
        ProgressLine progress(o.levels, STDERR_FILENO, printLevels);
        const bool showProgress = progress.enabled();
        auto last = std::chrono::steady_clock::now();
        engine::QuitSignals::Install();
        while (!engine.quitRequested() && (o.maxSeconds <= 0 || engine.time() < o.maxSeconds)) {
            float dt = 1.0f / 60.0f;  // headless: the manual clock, as fast as it runs
            if (windowed) {
                const auto now = std::chrono::steady_clock::now();
                dt = std::chrono::duration<float>(now - last).count();
                last = now;
            }
            if (!o.screenshot.empty() && !shotRequested && engine.time() + 1e-4 >= o.screenshotAt) {
                engine::Screenshot::CaptureNextFrame(o.screenshot);
                shotRequested = true;
            }
            levels.Follow();
            // The scene asked for above is built at the end of the first frame, so the second
            // frame is the first one drawn with it.
            const bool sceneFrame = engine.frameCount() >= 1;
            engine.Frame(dt);
            if (!sceneFrame && engine::SceneManager::activeSceneName().empty()) {
                // Its errors are logged; without it there is nothing to play, only to wait for.
                engine::Log::Error("the first scene \"" + o.scene +
                                   "\" could not be loaded; nothing to play");
                status = EXIT_RESOURCE_ERRORS;
                break;
            }
            levels.WriteTrace();
            for (; printed < levels.results().size(); ++printed)
                if (printLevels) {
                    progress.Clear();
                    std::cout << LevelResults::Line(levels.results()[printed]) << std::endl;
                }
            if (showProgress) progress.Update(static_cast<int>(levels.results().size()), levels.wins());
            if (o.levels > 0 && static_cast<int>(levels.results().size()) >= o.levels) break;
            if (o.quitAfterFirstFrame)
                timeline.Mark(sceneFrame ? "first scene frame" : "frame with the scene built");
            if (o.quitAfterFirstFrame && sceneFrame) {
                engine::Log::Info(timeline.Summary());
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::cout << "first_frame_ns "
                          << static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec << std::endl;
                break;
            }
            if (shotRequested && quitAfterShot && ++framesAfterShot >= 1) break;
            if (engine::QuitSignals::Received()) engine.RequestQuit();
        }
        progress.Clear();
        if (printLevels) std::cout << levels.Summary() << std::endl;
        if (!o.screenshot.empty() && !(shotRequested && engine::RenderModule::Get().lastScreenshotSaved())) {
            std::cerr << "dropfort: --screenshot " << o.screenshot
                      << (shotRequested ? ": could not be saved\n" : ": the run ended before --at\n");
            status = EXIT_FAILED;
        }
        engine.Quit();
        // A run that never sent a request has no web stack to start just to find nothing to wait for.
        if (auto* web = engine.FindModule<engine::WebRequestModule>())
            web->FinishBeforeExit(EXIT_REQUEST_GRACE_SECONDS);
        if (soak) soak->PrintVerdict();
    }
    if (!engine::Trace::Close()) {
        std::cerr << "dropfort: --trace " << o.trace << ": the trace could not be written whole\n";
        status = EXIT_BAD_ARGUMENTS;
    }
    return status;
}

}  // namespace dropfort
