#pragma once
// The screen (or window) size in pixels, set by the window backend or by tests. Headless runs
// use the reference portrait resolution.
namespace engine {

struct Screen {
    static constexpr int REFERENCE_WIDTH = 1248;
    static constexpr int REFERENCE_HEIGHT = 2688;

    static int width();
    static int height();
    static float dpi();
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
};

}  // namespace engine
