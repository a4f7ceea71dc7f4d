#include "engine/render/RenderLoaders.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/FileBytes.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

std::shared_ptr<Asset> LoadSprite(const std::string& file, const std::string& path) {
    std::string refused;
    auto texture = Texture::LoadFromFile(file, &refused);
    if (!texture) {
        Log::Error(path + ".png: " + (refused.empty() ? "not a readable image" : refused));
        return nullptr;
    }
    return Sprite::Create(std::move(texture));
}

std::shared_ptr<Asset> LoadFont(const std::string& file, const std::string& path) {
    auto font = Font::Decode(file, ReadFileBytes(file).value_or(std::vector<uint8_t>{}));
    if (!font->valid()) {
        Log::Error(path + file.substr(file.find_last_of('.')) + ": not a readable font");
        return nullptr;
    }
    return font;
}

}  // namespace

void RegisterRenderLoaders() {
    Resources::RegisterLoader(".png", LoadSprite);
    Resources::RegisterLoader(".ttf", LoadFont);
    Resources::RegisterLoader(".otf", LoadFont);
}

}  // namespace engine
