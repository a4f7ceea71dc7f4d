#include "engine/render/RenderBackends.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderModule.h"
#include "engine/render/backend/null/NullRenderBackend.h"
#include "engine/render/backend/sdl/SdlRenderBackend.h"

namespace engine {

namespace {

std::unique_ptr<RenderBackend> CreateWindowed() {
    return SdlRenderBackend::CreateForWindow(Window::Current());
}

std::unique_ptr<RenderBackend> CreateOffscreen() {
    return SdlRenderBackend::CreateOffscreen(Screen::width(), Screen::height());
}

std::unique_ptr<RenderBackend> CreateNull() { return std::make_unique<NullRenderBackend>(); }

// In order of preference: a kind takes the first of its backends that opens here, else the
// null backend, which always opens.
struct BackendChoice {
    RenderBackendKind kind;
    std::unique_ptr<RenderBackend> (*create)();
};
constexpr BackendChoice BACKENDS[] = {
    {RenderBackendKind::Window, &CreateWindowed},  // the GPU renderer, else the software one
    {RenderBackendKind::Offscreen, &CreateOffscreen},
    {RenderBackendKind::Null, &CreateNull},
};

}  // namespace

std::unique_ptr<RenderBackend> CreateRenderBackend(RenderBackendKind kind) {
    for (const BackendChoice& choice : BACKENDS)
        if (choice.kind == kind)
            if (std::unique_ptr<RenderBackend> made = choice.create()) return made;
    Log::Warning("render: falling back to the null backend");
    return CreateNull();
}

std::string_view UseRenderBackend(RenderBackendKind kind) {
    RenderModule& m = RenderModule::Current();
    m.SetBackend(CreateRenderBackend(kind));
    return m.backend().name();
}

}  // namespace engine
