#include "Icon.h"

#include <cstdio>
#include <filesystem>

#include "Canvas.h"

namespace art {

namespace {

// The icon on a 256-unit grid: a stone tower on a sky tile, a blue ball-man dropping onto it.
Canvas Icon(int size) {
    const float u = size / 256.0f;
    const Rgba outline = Hex("#2B2740");
    Canvas c(size, size);
    c.VerticalGradient(Hex("#7FC8FF"), Hex("#DDF1FF"));
    c.RoundRect(0, 196 * u, 256 * u, 60 * u, 0, Hex("#6BC46D"));  // grass
    // The tower: a body with three merlons, outlined.
    c.RoundRect(66 * u, 110 * u, 124 * u, 126 * u, 8 * u, outline);
    c.RoundRect(74 * u, 118 * u, 108 * u, 110 * u, 5 * u, Hex("#B9C2D0"));
    for (int i = 0; i < 3; ++i) {
        const float x = (66 + i * 46) * u;
        c.RoundRect(x, 88 * u, 32 * u, 32 * u, 5 * u, outline);
        c.RoundRect(x + 6 * u, 94 * u, 20 * u, 24 * u, 3 * u, Hex("#B9C2D0"));
    }
    c.RoundRect(108 * u, 176 * u, 40 * u, 60 * u, 18 * u, outline);  // the door
    c.RoundRect(114 * u, 182 * u, 28 * u, 54 * u, 12 * u, Hex("#8A5A3C"));
    // The ball-man, with a face big enough to read at 32 px.
    const float cx = 128 * u, cy = 54 * u, r = 40 * u;
    c.Circle(cx, cy, r + 5 * u, outline);
    c.Circle(cx, cy, r, Hex("#3D8BFF"));
    c.Ellipse(cx - 15 * u, cy - 18 * u, 9 * u, 5 * u, Hex("#CFE3FF"));
    for (float s : {-1.0f, 1.0f}) {
        c.Ellipse(cx + s * 14 * u, cy - 2 * u, 8 * u, 9 * u, Hex("#FFFFFF"));
        c.Circle(cx + s * 14 * u + 2 * u, cy, 4.5f * u, outline);
    }
    c.Arc(cx, cy + 8 * u, 9 * u, 13 * u, 0.15f * 3.14159265f, 0.85f * 3.14159265f, outline);
    c.ClipRoundRect(0, 0, static_cast<float>(size), static_cast<float>(size), 44 * u);
    return c;
}

}  // namespace

int DrawIcons(const std::string& root) {
    int written = 0;
    for (const int size : ICON_SIZES) {
        const std::string side = std::to_string(size);
        const std::filesystem::path file =
            std::filesystem::path(root) / (side + "x" + side) / "apps/dropfort.png";
        std::filesystem::create_directories(file.parent_path());
        if (Icon(size).SavePng(file.string()))
            ++written;
        else
            std::fprintf(stderr, "dropfort-art: cannot write %s\n", file.c_str());
    }
    return written;
}

}  // namespace art
