/*
 * Checks a web address, records it and hands it to one of three ends: the engine's own launcher if
 * set, a log line when headless, or a spawned opener process. Open runs the check before anything
 * else, so neither the record nor a launcher sees a refused address. The launcher and the record
 * belong to the current engine.
 */
#include "engine/platform/Browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"

extern char** environ;

namespace engine {

namespace {

struct BrowserState : EngineModule {
    Browser::Launcher launcher;
    std::vector<std::string> opened;
};

BrowserState& State() { return Engine::Current().Module<BrowserState>(); }

bool Fail(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
    return false;
}

}  // namespace

bool Browser::IsOpenable(std::string_view url, std::string* reason) {
    // The cast keeps bytes from 0x80 up from turning negative where char is signed; they would
    // otherwise compare below 0x20 and UTF-8 text would be refused.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return Fail(reason, "the address contains a space or a control character");
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return Fail(reason, "the address has no scheme");
    // Schemes are case-insensitive, so "HTTPS" passes as well.
    const std::string scheme = AsciiLower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https")
        return Fail(reason, "only http and https addresses open in the browser (scheme '" +
                                scheme.substr(0, 32) + "')");
    const std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return Fail(reason, "the address is not absolute");
    // The authority ends at the first slash, question mark or hash after the two slashes. For
    // "//u@h:80/x" that is index 8, so 6 characters are taken: "u@h:80". With none found the count
    // is huge and substr stops at the end.
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    const size_t at = authority.rfind('@');
    // User information before the last @ is dropped, so "u@h:80" leaves "h:80", while "u@:80"
    // leaves ":80" and is refused for want of a host.
    const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host[0] == ':') return Fail(reason, "the address has no host");
    return true;
}

bool Browser::Open(std::string_view url) {
    std::string reason;
    if (!IsOpenable(url, &reason)) {
        Log::Warning("OpenURL refused: " + reason);
        return false;
    }
    BrowserState& state = State();
    // Recorded before launching, so an address stays in the list even if its opener then fails to
    // start.
    state.opened.emplace_back(url);
    const std::vector<std::string> argv = {OPENER, std::string(url)};
    // A launcher set by the caller comes before the headless test, so it runs in headless engines
    // too.
    if (state.launcher) return state.launcher(argv);
    if (Engine::Current().settings().headless) {
        Log::Info("OpenURL (headless, no browser): " + std::string(url));
        return true;
    }
    return Spawn(argv);
}

void Browser::SetLauncher(Launcher launcher) { State().launcher = std::move(launcher); }

const std::vector<std::string>& Browser::opened() { return State().opened; }

#ifdef __EMSCRIPTEN__
// In the browser the page itself opens the address (argv: the opener, the address) in a tab.
bool Browser::Spawn(const std::vector<std::string>& argv) {
    if (argv.size() < 2) return false;
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, argv[1].c_str());
    return true;
}
#else
bool Browser::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings in argv, which must stay unchanged until the spawn call
    // returns. The closing null pointer marks the end of the list for exec.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A child inherits the signal mask of the calling thread. The empty mask lets the opener
    // receive signals that the thread may have blocked.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // Ignored signals stay ignored across exec, so these two are put back to their defaults for
    // the child.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // The mask and the default set take effect only with these flags.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so rc is used here and not errno.
    if (rc != 0) {
        Log::Error("OpenURL: cannot start " + argv[0] + ": " + std::strerror(rc));
        return false;
    }
    // The opener hands the address to the browser and exits; reap it without blocking the frame.
    std::thread([pid] {
        // Only the pid is captured, by value, so the detached thread can outlive this call.
        // Without the wait the finished child would remain a zombie while the game runs.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

#endif

}  // namespace engine
