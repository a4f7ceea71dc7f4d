#include "engine/ui/UiRenderer.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

void UiRenderer::OnRender() { CanvasRegistry::Current().RootCanvases(true); }

}  // namespace engine
