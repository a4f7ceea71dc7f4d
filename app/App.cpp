#include "app/App.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace dropfort {

int App::Main(int argc, char** argv) {
    CLI::App cli{"Dropfort: drop ball-men, merge them, storm the red tower."};
    bool headless = false;
    float maxSeconds = 0;
    uint32_t seed = 0;
    cli.add_flag("--headless", headless, "run without a window, on the manual clock");
    cli.add_option("--max-seconds", maxSeconds, "quit after this many seconds of game time");
    cli.add_option("--seed", seed, "seed of the shared random generator");
    cli.set_version_flag("--version", std::string("dropfort ") + DROPFORT_VERSION);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    engine::EngineSettings settings;
    settings.seed = seed;
    settings.headless = headless;
    engine::Engine engine(settings);
    engine.RunBeforeFirstSceneHooks();
    const float dt = 1.0f / 60.0f;
    while (!engine.quitRequested() && (maxSeconds <= 0 || engine.time() < maxSeconds)) engine.Frame(dt);
    engine.Quit();
    return 0;
}

}  // namespace dropfort
