/*
 * Keeps a font file's bytes in memory and opens SDL_ttf faces from them, one per point size.
 * Decode proves the bytes usable by opening one face, and LoadFromMemory adds the report of a bad
 * file. Measuring goes through Face, so even const calls can add to the face cache.
 */
#include "engine/render/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FileBytes.h"
#include "engine/render/RenderAssets.h"

namespace engine {

namespace {
bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("SDL_ttf: ") + TTF_GetError());
        return false;
    }
    return true;
}
}  // namespace

// The faces read from _bytes, so they are closed here, before the members are destroyed.
Font::~Font() {
    for (auto& [size, face] : _faces)
        if (face) TTF_CloseFont(face);
}

std::shared_ptr<Font> Font::LoadFromFile(const std::string& path) {
    // An unreadable file becomes an empty buffer, which Decode marks invalid.
    return LoadFromMemory(path, ReadFileBytes(path).value_or(std::vector<uint8_t>{}));
}

std::shared_ptr<Font> Font::Decode(std::string file, std::vector<uint8_t> bytes) {
    std::shared_ptr<Font> font(new Font());
    font->_file = std::move(file);
    font->_bytes = std::move(bytes);
    // "Fonts/Title.ttf" gives the name "Title". Without a slash, npos + 1 wraps to 0 and the whole
    // string is taken.
    const std::string base = font->_file.substr(font->_file.find_last_of('/') + 1);
    font->name = base.substr(0, base.find('.'));
    // Decode once now, so that a bad file shows when it is loaded, not when first drawn.
    font->_valid = !font->_bytes.empty();
    if (font->_valid) font->_valid = font->Face(16) != nullptr;
    if (!font->_valid) font->_bytes.clear();
    return font;
}

std::shared_ptr<Font> Font::LoadFromMemory(std::string file, std::vector<uint8_t> bytes) {
    auto font = Decode(std::move(file), std::move(bytes));
    if (!font->_valid) RenderAssets::ReportMissing("font", font->_file);
    return font;
}

std::shared_ptr<Font> Font::Default() { return RenderAssets::Current().DefaultFont(); }

TTF_Font* Font::Face(int pointSize) const {
    if (_bytes.empty()) return nullptr;
    pointSize = std::clamp(pointSize, 1, 512);
    auto it = _faces.find(pointSize);
    if (it != _faces.end()) return it->second;
    TTF_Font* face = nullptr;
    if (EnsureTtf()) {
        // SDL does not copy this memory, so _bytes must stay unchanged while a face is open. The 1
        // passed below makes SDL_ttf close the stream itself.
        SDL_RWops* rw = SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()));
        if (rw) face = TTF_OpenFontRW(rw, 1, pointSize);
    }
    // A failed open is stored as nullptr too, so the same size is not tried again.
    _faces.emplace(pointSize, face);
    return face;
}

Vector2 Font::MeasureLine(int pointSize, std::string_view text) const {
    if (!_valid) return {0, 0};
    TTF_Font* face = Face(pointSize);
    if (!face) return {0, 0};
    _scratch.assign(text);
    int w = 0, h = 0;
    // An empty line has no width but keeps its height.
    if (text.empty()) return {0, static_cast<float>(TTF_FontHeight(face))};
    TTF_SizeUTF8(face, _scratch.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

float Font::LineHeight(int pointSize) const {
    TTF_Font* face = _valid ? Face(pointSize) : nullptr;
    return face ? static_cast<float>(TTF_FontLineSkip(face)) : 0.0f;
}

}  // namespace engine
