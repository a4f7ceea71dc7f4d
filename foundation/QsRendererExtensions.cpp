/*
 * Reads and writes colour on a renderer's materials, passing over empty slots, and replaces the
 * materials themselves. Reading looks at the first shared slot alone while the setters go through
 * the whole of materials(), so the opacity read back says nothing about slots that differ.
 */
#include "foundation/QsRendererExtensions.h"

using engine::Renderer;

float QsRendererExtensions::GetOpacity(Renderer& renderer) {
    const auto& materials = renderer.sharedMaterials();
    // An empty first slot gives 0 even when later slots hold a material.
    return materials.empty() || !materials.front() ? 0.0f : materials.front()->color.a;
}

void QsRendererExtensions::SetOpacity(Renderer& renderer, float alpha) {
    for (const auto& m : renderer.materials())
        if (m) m->color.a = alpha;
}

void QsRendererExtensions::SetColor(Renderer& renderer, const engine::Color& color) {
    for (const auto& m : renderer.materials())
        if (m) m->color = color;
}

void QsRendererExtensions::ChangeAllMaterial(Renderer& renderer,
                                             const std::shared_ptr<engine::Material>& material) {
    // Only the slots the renderer has: one without any stays without.
    std::vector<std::shared_ptr<engine::Material>> slots(renderer.sharedMaterials().size(), material);
    renderer.SetSharedMaterials(std::move(slots));
}
