#include "tests/support/Xvfb.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace dropfort::test {

bool Xvfb::Start(std::string& why) {
    for (int n = 90; n < 190; ++n) {
        if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
        const std::string display = ":" + std::to_string(n);
        const char* argv[] = {"Xvfb",         display.c_str(), "-screen", "0",
                              "1280x1024x24", "-nolisten",     "tcp",     nullptr};
        if (posix_spawnp(&_pid, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
            _pid = -1;
            why = "Xvfb cannot be run";
            return false;
        }
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        for (int i = 0; i < 100; ++i) {  // up to 5 s
            if (std::filesystem::exists(socket)) {
                setenv("DISPLAY", display.c_str(), 1);
                setenv("SDL_VIDEODRIVER", "x11", 1);
                _display = display;
                return true;
            }
            int status = 0;
            if (waitpid(_pid, &status, WNOHANG) == _pid) {  // lost a race for the display
                _pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Stop();
    }
    why = "Xvfb did not start on any display from :90 to :189";
    return false;
}

void Xvfb::Stop() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
    _pid = -1;
    _display.clear();
}

}  // namespace dropfort::test
