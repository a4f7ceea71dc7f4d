#pragma once
// An X server of one's own for a real window: Xvfb on a display it picks free itself
// (-displayfd), started by its owner and stopped with it.
#include <sys/types.h>

#include <string>

namespace dropfort::test {

class Xvfb {
public:
    // One screen of `width` × `height` × 24.
    explicit Xvfb(int width = 1280, int height = 1024) : _width(width), _height(height) {}
    ~Xvfb() { Stop(); }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // True once the server accepts connections (it reports its display when it is ready; waits
    // at most 10 s); false with the reason in `why` when Xvfb is missing or did not start, so the
    // caller can skip. Touches nothing of this process: see StartHere().
    bool Start(std::string& why);
    // Start() and points DISPLAY (and SDL's video driver) at the server for the rest of the
    // process, for windows this process opens.
    bool StartHere(std::string& why);
    // Stops the server and waits for it. Idempotent.
    void Stop();

    // ":N", for DISPLAY; empty when not running.
    const std::string& display() const { return _display; }

private:
    int _width;
    int _height;
    pid_t _pid = -1;
    std::string _display;
};

}  // namespace dropfort::test
