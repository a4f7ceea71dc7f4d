/*
 * Supplies the functions that turn an image or font file into an asset, and hands them to
 * Resources keyed by file extension. Each reads from the file argument and uses the path argument
 * only to name the asset in its error text.
 */
#include "engine/render/RenderLoaders.h"

#include "engine/assets/Resources.h"
#include "engine/render/FileBytes.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

Expected<std::shared_ptr<Asset>> LoadSprite(const std::string& file, const std::string& path) {
    std::string refused;
    auto texture = Texture::LoadFromFile(file, &refused);
    if (!texture) return Unexpected{path + ".png: " + (refused.empty() ? "not a readable image" : refused)};
    return Sprite::Create(std::move(texture));
}

Expected<std::shared_ptr<Asset>> LoadFont(const std::string& file, const std::string& path) {
    // An unreadable file is decoded as empty bytes, so failed reads and bad font data meet the
    // same check below.
    auto font = Font::Decode(file, ReadFileBytes(file).value_or(std::vector<uint8_t>{}));
    if (!font->valid())
        return Unexpected{path + file.substr(file.find_last_of('.')) + ": not a readable font"};
    return font;
}

}  // namespace

void RegisterRenderLoaders() {
    Resources::RegisterLoader(".png", LoadSprite);
    Resources::RegisterLoader(".ttf", LoadFont);
    Resources::RegisterLoader(".otf", LoadFont);
}

}  // namespace engine
