#include "app/App.h"

#include <iostream>

#include "app/LaunchOptions.h"
#include "engine/assets/CheckResources.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebRequestModule.h"

namespace dropfort {

namespace {
// How long a quitting run waits for its last requests (the analytics session) to leave.
constexpr float EXIT_REQUEST_GRACE_SECONDS = 2.0f;
}  // namespace

int App::Main(int argc, char** argv) {
    ParseResult parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    const LaunchOptions& o = *parsed.options;

    const std::string resources = o.resources.empty() ? std::string(DROPFORT_SOURCE_DIR) + "/resources" : o.resources;
    if (o.checkResources) {
        engine::Engine checker;
        const std::vector<std::string> errors = engine::CheckResources(resources);
        for (const std::string& e : errors) std::cout << e << "\n";
        const size_t n = errors.size();
        std::cout << "resources: " << (n == 0 ? "no" : std::to_string(n)) << (n == 1 ? " error\n" : " errors\n");
        return errors.empty() ? EXIT_DONE : EXIT_RESOURCE_ERRORS;
    }

    const engine::DataFolder data = engine::DataFolder::Open(o.dataDir);
    if (data.ready()) engine::Log::OpenFile(data.File("dropfort.log").string());

    if (!o.trace.empty() && !engine::Trace::Open(o.trace)) return EXIT_BAD_ARGUMENTS;

    engine::EngineSettings settings;
    settings.seed = o.seed;
    settings.headless = o.headless;
    int status = EXIT_DONE;
    {
        engine::Engine engine(settings);
        engine::Resources::SetRoot(resources);
        if (data.ready()) engine::PlayerPrefs::Open(data);
        engine.RunBeforeFirstSceneHooks();
        engine::SceneManager::LoadScene(o.scene);
        const float dt = 1.0f / 60.0f;
        while (!engine.quitRequested() && (o.maxSeconds <= 0 || engine.time() < o.maxSeconds)) engine.Frame(dt);
        engine.Quit();
        engine.Module<engine::WebRequestModule>().FinishBeforeExit(EXIT_REQUEST_GRACE_SECONDS);
    }
    engine::Trace::Close();
    return status;
}

}  // namespace dropfort
