/*
 * Saves a backend's last frame through a temporary texture, which ReadPixels resizes, so its 1 × 1
 * starting size does not matter.
 */
#include "engine/render/RenderBackend.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

bool RenderBackend::SaveScreenshot(const std::string& path) {
    Texture frame(1, 1);
    if (!ReadPixels(frame)) {
        Log::Error("screenshot " + path + ": the " + std::string(name()) + " render backend has no pixels");
        return false;
    }
    return frame.SavePNG(path);
}

}  // namespace engine
