#pragma once
// Frames saved as PNG files through the current render backend. Needs a backend that draws
// pixels: the window's, or the offscreen software one for headless runs
// (RenderModule::Current().SetBackend(SdlRenderBackend::CreateOffscreen(w, h))).
#include <string>

namespace engine {

struct Screenshot {
    // The last drawn frame, now. False (and logged) when no frame was drawn with pixels.
    static bool Capture(const std::string& path);
    // The next frame, as soon as it has been drawn (RenderModule::lastScreenshotSaved tells).
    static void CaptureNextFrame(const std::string& path);
};

}  // namespace engine
