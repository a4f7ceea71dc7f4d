#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

// Colour and opacity of a renderer's materials.
struct QsRendererExtensions {
    // Alpha of the first material's colour; 0 without a material.
    static float GetOpacity(engine::Renderer& renderer);
    // Every material's alpha, keeping red, green and blue.
    static void SetOpacity(engine::Renderer& renderer, float alpha);
    static void SetColor(engine::Renderer& renderer, const engine::Color& color);
    // Fills every material slot with `material`.
    static void ChangeAllMaterial(engine::Renderer& renderer, const std::shared_ptr<engine::Material>& material);
};
