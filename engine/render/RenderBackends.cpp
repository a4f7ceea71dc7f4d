#include "engine/render/RenderBackends.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {

std::unique_ptr<RenderBackend> CreateRenderBackend(RenderBackendKind kind) {
    std::unique_ptr<RenderBackend> made;
    switch (kind) {
        case RenderBackendKind::Window:
            made = SdlRenderBackend::CreateForWindow(Window::Get());
            break;
        case RenderBackendKind::Offscreen:
            made = SdlRenderBackend::CreateOffscreen(Screen::width(), Screen::height());
            break;
        case RenderBackendKind::Null:
            break;
    }
    if (!made) {
        if (kind != RenderBackendKind::Null) Log::Warning("render: falling back to the null backend");
        made = std::make_unique<NullRenderBackend>();
    }
    return made;
}

std::string_view UseRenderBackend(RenderBackendKind kind) {
    RenderModule& m = RenderModule::Get();
    m.SetBackend(CreateRenderBackend(kind));
    return m.backend().name();
}

}  // namespace engine
