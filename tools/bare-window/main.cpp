// A bare SDL2 window: opens a portrait window the way the game does (90% of the usable display,
// 9:16), makes an accelerated renderer, draws and presents one frame, and quits. The frame is a
// clear and one blended, textured quad: the least a 2D game's first frame asks of the renderer,
// so that the driver's set-up for textured drawing (shader compilation, on a software GL) is in
// the yardstick too. It prints
// "first_frame_ns N" (CLOCK_MONOTONIC, nanoseconds) right after the frame is presented, the same
// line as `dropfort --quit-after-first-frame`, so that start-up can be compared with the game's.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

long long MonotonicNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare-window: cannot start video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    int h = usable.h * 9 / 10, w = h * 9 / 16;
    if (w > usable.w * 9 / 10) {
        w = usable.w * 9 / 10;
        h = w * 16 / 9;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, w),
                         std::max(1, h), SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "bare-window: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        std::fprintf(stderr, "bare-window: no accelerated renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    // A 64 × 64 gradient, drawn over the middle of the window.
    constexpr int SIDE = 64;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, SIDE, SIDE);
    if (texture) {
        Uint8 pixels[SIDE * SIDE * 4];
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) {
                Uint8* p = &pixels[(y * SIDE + x) * 4];
                p[0] = static_cast<Uint8>(x * 4);
                p[1] = static_cast<Uint8>(y * 4);
                p[2] = 200;
                p[3] = static_cast<Uint8>(128 + x);
            }
        SDL_UpdateTexture(texture, nullptr, pixels, SIDE * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetRenderDrawColor(renderer, 40, 90, 160, 255);
    SDL_RenderClear(renderer);
    if (texture) {
        const SDL_Rect middle{w / 4, h / 4, w / 2, h / 2};
        SDL_RenderCopy(renderer, texture, nullptr, &middle);
    }
    SDL_RenderPresent(renderer);
    std::printf("first_frame_ns %lld\n", MonotonicNanoseconds());
    std::fflush(stdout);

    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
