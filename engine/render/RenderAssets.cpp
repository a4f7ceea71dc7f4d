/*
 * Builds shared assets on first request and keeps them in the engine's module, so later calls
 * return the same object.
 */
#include "engine/render/RenderAssets.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

RenderAssets& RenderAssets::Current() { return Engine::Current().Module<RenderAssets>(); }

void RenderAssets::ReportMissing(const char* kind, const std::string& path) {
    // HasCurrent comes first because Current needs an engine. The kind is part of the entry, so
    // one path missing as two kinds is logged for each.
    if (Engine::HasCurrent() && !Current()._reported.insert(std::string(kind) + ":" + path).second) return;
    Log::Error(std::string(kind) + " not found or unreadable: " + path);
}

std::shared_ptr<Font> RenderAssets::DefaultFont() {
    if (!_defaultFont) _defaultFont = Font::LoadFromFile(Font::DEFAULT_FONT_PATH);
    return _defaultFont;
}

std::shared_ptr<Texture> RenderAssets::ParticleTexture() {
    if (_particle) return _particle;
    constexpr int N = 32;
    _particle = std::make_shared<Texture>(N, N);
    _particle->name = "Particle";
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Maps pixel centres to -1..1: x = 0 gives -0.96875.
            const float dx = (x + 0.5f) / N * 2 - 1, dy = (y + 0.5f) / N * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Opaque up to a distance of 0.75, then fading to zero at 1: 0.875 gives 0.5, stored
            // as 127.
            const float a = std::clamp((1.0f - d) / 0.25f, 0.0f, 1.0f);
            _particle->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255)});
        }
    _particle->Apply();
    return _particle;
}

}  // namespace engine
