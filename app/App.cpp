#include "app/App.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/DesktopConsole.h"
#include "app/GameRun.h"
#include "app/ImportConfig.h"
#include "app/LaunchOptions.h"
#include "app/ResourcesFolder.h"
#include "app/diagnostics/StartupTimeline.h"
#include "engine/assets/CheckResources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Settings.h"
#include "services/ServiceSecrets.h"

namespace dropfort {

namespace {

// --check-resources: every error of the folder, one line each, then their count.
int CheckResources(const LaunchOptions& o, const std::string& resources) {
    engine::Engine checker;
    engine::Settings::UseOverrides(checker, o.overrides);
    std::vector<std::string> errors = engine::CheckResources(resources);
    // Every file present may load and the run still have nothing to start with.
    const std::string firstScene = o.scene + ".scene.json";
    if (!std::filesystem::exists(std::filesystem::path(resources) / firstScene))
        errors.push_back(firstScene + ": the first scene is missing");
    for (const std::string& e : errors) std::cout << e << "\n";
    const size_t n = errors.size();
    std::cout << "resources: " << (n == 0 ? "no" : std::to_string(n)) << (n == 1 ? " error\n" : " errors\n");
    return errors.empty() ? EXIT_DONE : EXIT_RESOURCE_ERRORS;
}

// What the run stands on before the engine starts: the data folder with its log and its lock,
// and the service secrets (added to the run's overrides).
struct Platform {
    engine::DataFolder data;
    // Held for the run.
    std::shared_ptr<const engine::FolderLock> folderLock;
    bool ownsFolder = false;
};

Platform OpenPlatform(LaunchOptions& o) {
    Platform p{engine::DataFolder::Open(o.dataDir), nullptr, false};
    if (p.data.ready()) {
        engine::Log::OpenFile(p.data.File("dropfort.log").string());
        DesktopConsole::Use();
    }
    // A second program on the folder plays on, but keeps what it would store in memory.
    p.folderLock = std::make_shared<const engine::FolderLock>(p.data);
    p.ownsFolder = p.folderLock->held();
    if (p.data.ready() && !p.ownsFolder)
        engine::Log::Warning("data folder " + p.data.path().string() + ": " + p.folderLock->failure() +
                             "; this run keeps its preferences and attribution journal in memory");
    ServiceSecrets::Load(p.data, o.overrides);
    return p;
}

// The run's exit status, or the trace's failure when the trace could not be written whole.
int Finish(GameRun& run, const std::string& trace) {
    int status = run.Finish();
    if (!engine::Trace::Close()) {
        std::cerr << "dropfort: --trace " << trace << ": the trace could not be written whole\n";
        status = EXIT_BAD_ARGUMENTS;
    }
    return status;
}

int RunLoop(const LaunchOptions& o, const std::string& resources, const Platform& platform,
            StartupTimeline timeline) {
    auto run = std::make_shared<GameRun>(o, resources, platform.data, platform.ownsFolder, timeline);
    return engine::MainLoop::Run(
        [run] { return run->Frame(); },
        // The lock rides with the loop's end, which outlives this function in the browser.
        [run, lock = platform.folderLock, trace = o.trace] { return Finish(*run, trace); }, o.headless);
}

}  // namespace

int App::Main(int argc, char** argv) {
    StartupTimeline timeline;
    ParseResult parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    LaunchOptions& o = *parsed.options;

    const std::string resources = FindResourcesFolder(o.resources);
    if (resources.empty()) {
        std::cerr << "dropfort: no resources folder beside the program (../share/games/dropfort); "
                     "give one with --resources\n";
        return EXIT_BAD_ARGUMENTS;
    }
    if (o.checkResources) return CheckResources(o, resources);

    const Platform platform = OpenPlatform(o);
    if (o.importConfig) return ImportConfig(resources, platform.data, o.overrides);
    if (!o.trace.empty() && !engine::Trace::Open(o.trace)) return EXIT_BAD_ARGUMENTS;
    timeline.Mark("data folder and log");
    return RunLoop(o, resources, platform, timeline);
}

}  // namespace dropfort
