#pragma once
// An X server of its own for a test that needs a real window: Xvfb on the first free display
// from :90 up, started by the test and stopped with it. Start() points DISPLAY (and SDL's video
// driver) at it for the rest of the process.
#include <sys/types.h>

#include <string>

namespace dropfort::test {

class Xvfb {
public:
    Xvfb() = default;
    ~Xvfb() { Stop(); }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // True once the server accepts connections (waits at most 5 s per display tried); false
    // with the reason in `why` when Xvfb is missing or no display could be had, so the caller
    // can skip.
    bool Start(std::string& why);
    // Stops the server and waits for it. Idempotent.
    void Stop();

    const std::string& display() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

}  // namespace dropfort::test
