/*
 * Turns the command line into a LaunchOptions, or into an exit code when the run should stop at
 * once. ParseCommandLine binds options to fields of a local LaunchOptions, and the validators at
 * the top refuse bad text while CLI11 parses. The window size and the --set pairs are first
 * gathered as text and converted only after the parse has succeeded. Help, version and errors are
 * printed here, so a caller that gets no options has only to exit.
 */
#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "engine/platform/Application.h"

namespace dropfort {

namespace {
// The help and error texts of --window-size spell out 64 and 16384 themselves, so they have to
// change along with these two bounds.
constexpr int MIN_WINDOW_SIDE = 64;
constexpr int MAX_WINDOW_SIDE = 16384;

// A count from 0 up; CLI's own check would print the bound of a double in full.
const CLI::Validator COUNT(
    [](std::string& text) {
        // A CLI11 validator accepts by returning an empty string and refuses by returning the
        // message. Empty text contains no wrong character, so it needs its own test, and at most
        // nine digits keep the number within a 32-bit int.
        return text.find_first_not_of("0123456789") == std::string::npos && !text.empty() && text.size() <= 9
                   ? std::string()
                   : "expected a whole number from 0 to 999999999, got " + text;
    },
    "COUNT");

// Seconds: a finite number from 0 up (nan would never be reached, or be reached at once).
const CLI::Validator SECONDS(
    [](std::string& text) {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // The end pointer must reach the terminator, so "5s" is refused. On empty text strtod
        // gives 0 with the pointer already at the terminator, which would pass as zero seconds
        // without the first test. strtod also reads "inf" and "nan", hence isfinite.
        return !text.empty() && end && *end == '\0' && std::isfinite(v) && v >= 0 && v <= 1e9
                   ? std::string()
                   : "expected a number of seconds from 0 to 1e9, got " + text;
    },
    "SECONDS");

// A path: empty would silently mean the default, or nothing.
const CLI::Validator PATH(
    [](std::string& text) {
        return text.empty() ? std::string("expected a path, got an empty one") : std::string();
    },
    "PATH");

constexpr const char* FOOTER = R"(Exit status:
  0  done
  1  the run could not do what was asked (--import-config had no settings from the games API,
     the --screenshot was not saved or the run ended before --at)
  2  bad arguments (also a --trace file that cannot be written)
  3  resource errors (--check-resources)

Examples:
  dropfort                                          open the game window
  dropfort --headless --autoplay --levels 12 --seed 7
                                                    play 12 levels unattended, one line each
  dropfort --headless --autoplay --levels 3 --trace run.jsonl --set InterstitialInterval=0
  dropfort --headless --screenshot home.png --at 1  save the frame at one second of game time
  dropfort --window-size 450x800 --data-dir /tmp/df a window of that size, a data folder of its own
  dropfort --check-resources --resources my/resources)";
}  // namespace

// "450x800" splits at index 3 into 450 and 800. "x800" and "450x" fail at once, and "450x800x2"
// leaves "800x2" as its second part, which the digit test refuses. On failure width and height
// keep their old values.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    const auto number = [](const std::string& digits, int& out) {
        // Five digits are enough for 16384 and few enough that std::stoi can neither throw nor
        // overflow.
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(digits);
        return out >= MIN_WINDOW_SIDE && out <= MAX_WINDOW_SIDE;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

ParseResult ParseCommandLine(int argc, char** argv) {
    LaunchOptions o;
    CLI::App cli{"Dropfort: drop ball-men into your tower, merge twins, and storm the red tower."};
    cli.name("dropfort");
    std::vector<std::string> sets;
    cli.add_flag("--headless", o.headless, "run without a window, on the manual clock, many times real time");
    cli.add_flag("--autoplay", o.autoplay, "let the built-in player drop, merge and fight");
    cli.add_option("--autoplay-style", o.autoplayStyle,
                   "how the built-in player drops: aim (drags each ball-man over a resting twin) or fast "
                   "(drops each one at a random x as soon as it is held)")
        ->check(CLI::IsMember({"aim", "fast"}))
        ->capture_default_str();
    cli.add_option(
           "--levels", o.levels,
           "quit after this many finished levels (with --headless --autoplay: a line per level, and a "
           "progress line when standard error is a terminal)")
        ->check(COUNT);
    cli.add_option("--max-seconds", o.maxSeconds,
                   "quit after this many seconds of game time (with --levels: whichever comes first)")
        ->check(SECONDS);
    cli.add_option(
        "--seed", o.seed,
        "seed of the shared random generator: the same seed gives the same run (default: from the clock)");
    cli.add_option("--data-dir", o.dataDir,
                   "folder of the preferences, the log, the attribution journal and the service secrets "
                   "(default $XDG_DATA_HOME/dropfort, else ~/.local/share/dropfort)")
        ->check(PATH);
    cli.add_option(
           "--resources", o.resources,
           "folder of the game's resources (default: the installed ../share/games/dropfort beside the "
           "program, else resources/ of the source tree it was built from)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--scene", o.scene, "first scene to load");
    // A vector option would otherwise go on taking the arguments after its first value; this way
    // each --set takes one pair and is repeated for more.
    cli.add_option(
           "--set", sets,
           "NAME=VALUE: override a configuration field or setting for this run; VALUE is read as the "
           "field's type (arrays and records as JSON); an unknown NAME or a bad VALUE is a bad argument")
        ->allow_extra_args(false);
    cli.add_option("--trace", o.trace, "write one JSON object per line for each game event")->check(PATH);
    // The validator parses this text only to accept or refuse it; the numbers are stored after the
    // parse. Still empty then means the option was not given.
    std::string windowSize;
    cli.add_option("--window-size", windowSize,
                   "WxH: the window's size in points (default: the largest 9:16 size that fits the display)")
        ->check(CLI::Validator(
            [](std::string& text) {
                int w = 0, h = 0;
                return ParseWindowSize(text, w, h) ? std::string()
                                                   : "expected WxH, 64 to 16384 each, got " + text;
            },
            "WxH"));
    auto* shot =
        cli.add_option("--screenshot", o.screenshot, "save the frame at --at seconds of game time as PNG")
            ->check(PATH);
    cli.add_option("--at", o.screenshotAt, "game time of --screenshot, in seconds")
        ->check(SECONDS)
        ->needs(shot);
    cli.add_flag("--check-resources", o.checkResources, "load every asset, report every error, exit");
    cli.add_flag("--import-config", o.importConfig,
                 "fill the service configuration from the games API, exit");
    cli.add_flag(
        "--quit-after-first-frame", o.quitAfterFirstFrame,
        "print \"first_frame_ns N\" (monotonic clock) after the first scene's first frame, then quit");
    cli.add_flag("--soak-report", o.soakReport,
                 "print live counts (objects, components, routines, listeners, tweens, bodies, ...) at every "
                 "Home and, at the end, whether any grew past its first value after the warm-up levels");
    cli.set_version_flag("--version", "dropfort " + engine::Application::version());
    cli.footer(FOOTER);

    ParseResult result;
    try {
        // CLI11 reports help and version by throwing, and both types derive from ParseError, so
        // their handlers have to stand before the general one. Otherwise --help would end as a bad
        // argument. For these two, cli.exit prints the text and returns 0.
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
    if (!windowSize.empty()) ParseWindowSize(windowSize, o.windowWidth, o.windowHeight);
    for (const std::string& s : sets) {
        // Only the first '=' splits, so "A=b=c" gives the name A and the value "b=c", and "A="
        // passes on an empty value. Pairs are applied in turn, and the first bad one ends the
        // parse.
        const auto eq = s.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "dropfort: --set " << s << ": expected NAME=VALUE\n\n" << cli.help();
            result.exitCode = EXIT_BAD_ARGUMENTS;
            return result;
        }
        const std::string name = s.substr(0, eq), value = s.substr(eq + 1);
        if (const std::string error = o.overrides.Set(name, value); !error.empty()) {
            std::cerr << "dropfort: " << error << "\n\n" << cli.help();
            result.exitCode = EXIT_BAD_ARGUMENTS;
            return result;
        }
    }
    // Each earlier return leaves options empty, which is what tells the caller to exit with
    // exitCode.
    result.options = o;
    return result;
}

}  // namespace dropfort
