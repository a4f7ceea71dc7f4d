#include "app/App.h"

#include <iostream>
#include <memory>

#include "app/DesktopConsole.h"
#include "app/GameRun.h"
#include "app/ImportConfig.h"
#include "app/LaunchOptions.h"
#include "app/ResourcesFolder.h"
#include "app/StartupTimeline.h"
#include "engine/assets/CheckResources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Settings.h"
#include "services/ServiceSecrets.h"

#include <filesystem>

namespace dropfort {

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
    if (o.checkResources) {
        engine::Engine checker;
        engine::Settings::UseOverrides(checker, o.overrides);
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
    // A second program on the folder plays on, but keeps what it would store in memory. The
    // hold lasts as long as the run (which outlives this function in the browser).
    auto folderLock = std::make_shared<const engine::FolderLock>(data);
    const bool ownsFolder = folderLock->held();
    if (data.ready() && !ownsFolder)
        engine::Log::Warning("data folder " + data.path().string() + ": " + folderLock->failure() +
                             "; this run keeps its preferences and attribution journal in memory");
    ServiceSecrets::Load(data, o.overrides);
    if (o.importConfig) return ImportConfig(resources, data, o.overrides);

    if (!o.trace.empty() && !engine::Trace::Open(o.trace)) return EXIT_BAD_ARGUMENTS;
    timeline.Mark("data folder and log");

    auto run = std::make_shared<GameRun>(o, resources, data, ownsFolder, timeline);
    const std::string trace = o.trace;
    return engine::MainLoop::Run([run] { return run->Frame(); },
                                 [run, folderLock, trace] {
                                     int status = run->Finish();
                                     if (!engine::Trace::Close()) {
                                         std::cerr << "dropfort: --trace " << trace
                                                   << ": the trace could not be written whole\n";
                                         status = EXIT_BAD_ARGUMENTS;
                                     }
                                     return status;
                                 },
                                 o.headless);
}

}  // namespace dropfort
