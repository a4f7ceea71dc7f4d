#pragma once
// An X server of its own for a test that needs a real window: Xvfb on a display it finds free
// itself, started by the test and stopped with it. Start() points DISPLAY (and SDL's video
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

    // True once the server accepts connections (it reports its display when it is ready; waits
    // at most 10 s); false with the reason in `why` when Xvfb is missing or did not start, so the
    // caller can skip.
    bool Start(std::string& why);
    // Stops the server and waits for it. Idempotent.
    void Stop();

    const std::string& display() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

}  // namespace dropfort::test
