#pragma once
// Opens web addresses in the user's browser. Only http and https addresses are opened, and never
// through a shell: the launcher runs "xdg-open" with the address as its one argument
// (posix_spawnp), so nothing in the address is ever read as a command. Anything else (file:,
// javascript:, a command line) is refused and logged.
//
// Headless engines launch nothing by default: the address is logged and recorded (opened()).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Browser {
public:
    // Runs a program: argv[0] is looked up in PATH. True when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    static constexpr const char* OPENER = "xdg-open";

    // An absolute http or https address with a host and no space or control character.
    // `reason` says what is wrong otherwise.
    static bool IsOpenable(std::string_view url, std::string* reason = nullptr);
    // Refuses (false, logged) what IsOpenable rejects; otherwise records the address and starts
    // the opener. True when the opener started (or, headless, was not needed).
    static bool Open(std::string_view url);

    // For the current engine: replaces the launcher (tests record instead of spawning); an empty
    // one restores the default.
    static void SetLauncher(Launcher launcher);
    // Addresses accepted by Open in the current engine, in order.
    static const std::vector<std::string>& opened();

    // The default launcher: posix_spawnp with the caller's environment and stdin from /dev/null;
    // the child is reaped in the background.
    static bool Spawn(const std::vector<std::string>& argv);
};

}  // namespace engine
