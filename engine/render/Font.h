#pragma once
// A TrueType font, read once from its file and opened at each point size on first use.
// A font whose file is missing or cannot be decoded is logged once with its path and then
// measures as empty and draws nothing. Texts without a font use Font::Default() (DejaVu Sans
// from fonts-dejavu-core). TTF files under the resources folder load as fonts:
// Resources::Load<Font>("Fonts/Title").
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"  // Object, with the types its helpers name
#include "engine/core/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Font : public Asset {
public:
    static constexpr const char* DEFAULT_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    ~Font() override;

    // Never nullptr: a font that cannot be read is returned invalid (and reported once).
    static std::shared_ptr<Font> LoadFromFile(const std::string& path);
    static std::shared_ptr<Font> LoadFromMemory(std::string file, std::vector<uint8_t> bytes);
    // Without reporting a bad file (for loaders that report it themselves).
    static std::shared_ptr<Font> Decode(std::string file, std::vector<uint8_t> bytes);
    // The engine's default font, shared per engine.
    static std::shared_ptr<Font> Default();

    // File it was read from.
    const std::string& file() const { return _file; }
    bool valid() const { return _valid; }

    // The SDL_ttf face at `pointSize` (1..512), opened on first use; nullptr when invalid.
    TTF_Font* Face(int pointSize) const;
    // Width and height in pixels of one line of UTF-8 text (newlines are not interpreted).
    Vector2 MeasureLine(int pointSize, std::string_view text) const;
    // Distance in pixels between the baselines of two lines.
    float LineHeight(int pointSize) const;

private:
    Font() = default;
    std::string _file;
    std::vector<uint8_t> _bytes;
    bool _valid = false;
    mutable std::map<int, TTF_Font*> _faces;
    mutable std::string _scratch;  // NUL-terminated copy of a line for SDL_ttf; grows only
};

}  // namespace engine
