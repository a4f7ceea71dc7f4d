// dropfort-art OUTPUT_DIR: draws every sprite of the game as PNG files under OUTPUT_DIR.
#include <SDL2/SDL.h>

#include <cstdio>

#include "Sprites.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dropfort-art RESOURCES_DIR\n");
        return 2;
    }
    const int n = art::DrawAll(argv[1]);
    std::printf("dropfort-art: %d sprites written under %s\n", n, argv[1]);
    return n > 0 ? 0 : 1;
}
