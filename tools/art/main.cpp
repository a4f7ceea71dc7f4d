// dropfort-art OUTPUT_DIR: draws every sprite of the game as PNG files under OUTPUT_DIR.
// dropfort-art --icons OUTPUT_DIR: draws the program's icons (OUTPUT_DIR/NxN/apps/dropfort.png).
#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

#include "Icon.h"
#include "Sprites.h"

int main(int argc, char** argv) {
    const bool icons = argc == 3 && std::string(argv[1]) == "--icons";
    if (argc != 2 && !icons) {
        std::fprintf(stderr, "usage: dropfort-art RESOURCES_DIR | dropfort-art --icons ICONS_DIR\n");
        return 2;
    }
    const char* root = argv[argc - 1];
    const int n = icons ? art::DrawIcons(root) : art::DrawAll(root);
    std::printf("dropfort-art: %d %s written under %s\n", n, icons ? "icons" : "sprites", root);
    return n > 0 ? 0 : 1;
}
