/*
 * Passes captures to the current render module: Capture goes straight to the backend,
 * CaptureNextFrame waits in a queue that OnRender empties.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderModule.h"

namespace engine {

bool Screenshot::Capture(const std::string& path) {
    return RenderModule::Current().backend().SaveScreenshot(path);
}

void Screenshot::CaptureNextFrame(const std::string& path) {
    RenderModule::Current().RequestScreenshot(path);
}

}  // namespace engine
