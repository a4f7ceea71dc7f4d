/*
 * Rasterises a string into a coverage mask by having SDL_ttf render it in white, converting the
 * surface to a fixed byte layout and keeping only the alpha channel.
 */
#include "TextArt.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>

namespace art {

Mask Lettering(const std::string& text, int pointSize, int outline, const char* fontPath) {
    Mask mask;
    // Later calls reuse the library once it is initialised.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        std::fprintf(stderr, "dropfort-art: SDL_ttf: %s\n", TTF_GetError());
        return mask;
    }
    TTF_Font* font = TTF_OpenFont(fontPath, pointSize);
    if (!font) {
        std::fprintf(stderr, "dropfort-art: %s: %s\n", fontPath, TTF_GetError());
        return mask;
    }
    TTF_SetFontOutline(font, outline);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (!drawn) {
        std::fprintf(stderr, "dropfort-art: cannot letter \"%s\": %s\n", text.c_str(), TTF_GetError());
        return mask;
    }
    // RGBA32 puts the bytes in R, G, B, A order on any endianness, so alpha is at offset 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return mask;
    mask.width = rgba->w;
    mask.height = rgba->h;
    mask.coverage.resize(static_cast<size_t>(mask.width * mask.height));
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    // Source rows are `pitch` bytes apart, which can exceed width * 4, while the mask is packed;
    // alpha 51 becomes 0.2.
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            mask.coverage[static_cast<size_t>(y * mask.width + x)] = px[y * rgba->pitch + x * 4 + 3] / 255.0f;
    SDL_FreeSurface(rgba);
    return mask;
}

}  // namespace art
