#pragma once
// The choice of render backend at start-up, by preference with fallbacks:
//   Window    - the window's GPU renderer, else its software renderer, else null (logged);
//   Offscreen - a software surface of the screen's size, for headless pictures, else null;
//   Null      - draws nothing, counts (the default for headless runs).
#include <memory>
#include <string_view>

#include "engine/render/RenderBackend.h"

namespace engine {

enum class RenderBackendKind { Null, Offscreen, Window };

// Never nullptr. Window needs engine::Window to be open.
std::unique_ptr<RenderBackend> CreateRenderBackend(RenderBackendKind kind);
// Makes it and hands it to the render module; returns the name of what was made.
std::string_view UseRenderBackend(RenderBackendKind kind);

}  // namespace engine
