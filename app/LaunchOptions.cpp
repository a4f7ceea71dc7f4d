#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/platform/Settings.h"

namespace dropfort {

ParseResult ParseCommandLine(int argc, char** argv) {
    LaunchOptions o;
    CLI::App cli{"Dropfort: drop ball-men into your tower, merge twins, and storm the red tower."};
    cli.name("dropfort");
    std::vector<std::string> sets;
    cli.add_flag("--headless", o.headless, "run without a window, on the manual clock, many times real time");
    cli.add_flag("--autoplay", o.autoplay, "let the built-in player drop, merge and fight");
    cli.add_option("--levels", o.levels, "quit after this many finished levels")->check(CLI::NonNegativeNumber);
    cli.add_option("--max-seconds", o.maxSeconds, "quit after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "seed of the shared random generator (repeatable runs)");
    cli.add_option("--data-dir", o.dataDir, "folder of the preferences, the log and the attribution journal");
    cli.add_option("--resources", o.resources, "folder of the game's resources")->check(CLI::ExistingDirectory);
    cli.add_option("--scene", o.scene, "first scene to load");
    cli.add_option("--set", sets, "NAME=VALUE: override a configuration field or setting for this run")
        ->allow_extra_args(false);
    cli.add_option("--trace", o.trace, "write one JSON object per line for each game event");
    auto* shot = cli.add_option("--screenshot", o.screenshot, "save the frame at --at seconds of game time as PNG");
    cli.add_option("--at", o.screenshotAt, "game time of --screenshot, in seconds")
        ->check(CLI::NonNegativeNumber)
        ->needs(shot);
    cli.add_flag("--check-resources", o.checkResources, "load every asset, report every error, exit");
    cli.add_flag("--import-config", o.importConfig, "fill the service configuration from the games API, exit");
    cli.add_flag("--soak-report", o.soakReport,
                 "print live counts (objects, components, routines, listeners, tweens, bodies, ...) at every "
                 "Home and, at the end, whether any grew past its first value after the warm-up levels");
    cli.set_version_flag("--version", std::string("dropfort ") + DROPFORT_VERSION);
    cli.footer("Exit status: 0 done, 2 bad arguments, 3 resource errors.");

    ParseResult result;
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        result.exitCode = cli.exit(e);
        return result;
    } catch (const CLI::CallForVersion& e) {
        result.exitCode = cli.exit(e);
        return result;
    } catch (const CLI::ParseError& e) {
        std::cerr << "dropfort: " << e.what() << "\n\n" << cli.help();
        result.exitCode = EXIT_BAD_ARGUMENTS;
        return result;
    }
    for (const std::string& s : sets) {
        const auto eq = s.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "dropfort: --set " << s << ": expected NAME=VALUE\n\n" << cli.help();
            result.exitCode = EXIT_BAD_ARGUMENTS;
            return result;
        }
        const std::string name = s.substr(0, eq), value = s.substr(eq + 1);
        if (const std::string error = engine::Settings::Override(name, value); !error.empty()) {
            std::cerr << "dropfort: " << error << "\n\n" << cli.help();
            result.exitCode = EXIT_BAD_ARGUMENTS;
            return result;
        }
        o.sets.emplace_back(name, value);
    }
    result.options = o;
    return result;
}

}  // namespace dropfort
