// A bare SDL2 window: opens a portrait window the way the game does (90% of the usable display,
// 9:16), makes an accelerated renderer, draws and presents one frame, and quits. It prints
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
    SDL_SetRenderDrawColor(renderer, 40, 90, 160, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("first_frame_ns %lld\n", MonotonicNanoseconds());
    std::fflush(stdout);

    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
