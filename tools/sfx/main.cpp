// dropfort-sfx RESOURCES_DIR: synthesises the game's sounds as WAV files.
#include <cstdio>

#include "Sounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dropfort-sfx RESOURCES_DIR\n");
        return 2;
    }
    const int n = sfx::MakeAll(argv[1]);
    std::printf("dropfort-sfx: %d sounds written under %s\n", n, argv[1]);
    return n > 0 ? 0 : 1;
}
