#pragma once
// A private X display for windowed measurements: Xvfb on a free display number, chosen by Xvfb
// itself (-displayfd), stopped when this object goes.
#include <string>

#include <sys/types.h>

namespace bench {

class VirtualDisplay {
public:
    // Starts Xvfb with one screen of `width` × `height` × 24; see ok() and error().
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return !_display.empty(); }
    // ":N", for DISPLAY.
    const std::string& display() const { return _display; }
    const std::string& error() const { return _error; }

private:
    pid_t _pid = -1;
    std::string _display;
    std::string _error;
};

}  // namespace bench
