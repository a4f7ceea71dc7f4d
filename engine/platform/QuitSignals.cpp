#include "engine/platform/QuitSignals.h"

#include <csignal>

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
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool QuitSignals::Received() { return g_received != 0; }

}  // namespace engine
