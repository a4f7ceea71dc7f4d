#include "app/App.h"

#include "app/LaunchOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace dropfort {

int App::Main(int argc, char** argv) {
    ParseResult parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    const LaunchOptions& o = *parsed.options;

    if (!o.trace.empty() && !engine::Trace::Open(o.trace)) return EXIT_BAD_ARGUMENTS;

    engine::EngineSettings settings;
    settings.seed = o.seed;
    settings.headless = o.headless;
    engine::Engine engine(settings);
    engine.RunBeforeFirstSceneHooks();
    const float dt = 1.0f / 60.0f;
    while (!engine.quitRequested() && (o.maxSeconds <= 0 || engine.time() < o.maxSeconds)) engine.Frame(dt);
    engine.Quit();
    engine::Trace::Close();
    return EXIT_DONE;
}

}  // namespace dropfort
