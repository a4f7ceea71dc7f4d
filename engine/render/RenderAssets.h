#pragma once
// Per-engine shared render assets: the default font, the soft round particle texture, and the
// memory of which missing files were already reported (so each is logged once).
#include <memory>
#include <set>
#include <string>

#include "engine/core/EngineModule.h"

namespace engine {

class Font;
class Texture;

class RenderAssets : public EngineModule {
public:
    static RenderAssets& Current();

    // Logs "<kind> not found or unreadable: <path>" the first time a path is reported in this
    // engine (every time when no engine is current).
    static void ReportMissing(const char* kind, const std::string& path);

    std::shared_ptr<Font> DefaultFont();
    // 32 × 32 white disc with a soft edge, for particles without a sprite.
    std::shared_ptr<Texture> ParticleTexture();

private:
    std::set<std::string> _reported;
    std::shared_ptr<Font> _defaultFont;
    std::shared_ptr<Texture> _particle;
};

}  // namespace engine
