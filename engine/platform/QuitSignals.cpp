#include "engine/platform/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace engine {

namespace {
volatile std::sig_atomic_t g_received = 0;

extern "C" void OnQuitSignal(int) { g_received = 1; }
}  // namespace

void QuitSignals::Install() {
    g_received = 0;
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls go on; the handler is used once, so a second signal is the default.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT}) {
        // One the starting program set aside (a background job's SIGINT) stays set aside.
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

bool QuitSignals::Received() { return g_received != 0; }

}  // namespace engine
