/*
 * Paints pieces of landscape, each in its own block on its own canvas, and saves them under
 * Sprites/Env. Outlines are mostly the same shape drawn larger and darker first, with the fill
 * laid over it, so the order of the calls within a block matters. The result counts the saves that
 * worked.
 */
#include "Scenery.h"

#include <cstdio>
#include <filesystem>

#include "Canvas.h"

namespace art {

namespace {

const Rgba OUTLINE = Hex("#2B2740");

bool Save(const std::string& root, const Canvas& c, const char* name) {
    const std::filesystem::path p =
        std::filesystem::path(root) / "Sprites/Env" / (std::string(name) + ".png");
    std::filesystem::create_directories(p.parent_path());
    if (c.SavePng(p.string())) return true;
    std::fprintf(stderr, "dropfort-art: cannot write %s\n", p.c_str());
    return false;
}

}  // namespace

int DrawScenery(const std::string& root) {
    int n = 0;
    {
        Canvas c(160, 288);  // a pine: three tiers on a short trunk
        // The trunk starts at y = 220, above the lowest tier's foot at 228, so no gap shows
        // between them.
        c.RoundRect(70, 220, 20, 64, 6, OUTLINE);
        c.RoundRect(74, 220, 12, 60, 4, Hex("#7A4E2A"));
        const Rgba green = Hex("#2F8F52"), light = Hex("#45A865");
        for (int tier = 0; tier < 3; ++tier) {
            // The tiers start at 8, 72 and 136 with half widths 40, 58 and 76. Each is 92 high, so
            // it overlaps the foot of the one above, and drawing downwards puts the lower tier in
            // front.
            const float top = 8 + 64 * static_cast<float>(tier), half = 40 + 18 * static_cast<float>(tier);
            c.Polygon({{80, top - 6}, {80 + half + 6, top + 98}, {80 - half - 6, top + 98}}, OUTLINE);
            c.Polygon({{80, top}, {80 + half, top + 92}, {80 - half, top + 92}}, green);
            c.Polygon({{80, top + 10}, {80 - half * 0.45f, top + 80}, {80 - half * 0.8f, top + 88}}, light);
        }
        n += Save(root, c, "Pine");
    }
    {
        Canvas c(192, 112);  // a bush of round leaves
        // The first entry spells out std::tuple because the bare braces after it have no type to
        // deduce from. The outlines are all drawn before the fills; otherwise dark rings would
        // show where the leaves overlap.
        for (auto [x, y, r] : {std::tuple{52.f, 70.f, 40.f}, {100.f, 52.f, 48.f}, {146.f, 72.f, 38.f}})
            c.Circle(x, y, r + 5, OUTLINE);
        c.RoundRect(16, 70, 164, 40, 18, OUTLINE);
        for (auto [x, y, r] : {std::tuple{52.f, 70.f, 40.f}, {100.f, 52.f, 48.f}, {146.f, 72.f, 38.f}})
            c.Circle(x, y, r, Hex("#4CAF50"));
        c.RoundRect(21, 72, 154, 34, 16, Hex("#4CAF50"));
        c.Circle(84, 36, 14, Hex("#74CC6E"));
        c.Circle(136, 58, 10, Hex("#74CC6E"));
        n += Save(root, c, "Bush");
    }
    {
        Canvas c(160, 112);  // a boulder, light grey so that levels tint it
        c.Polygon({{14, 106}, {30, 40}, {76, 10}, {128, 26}, {152, 106}}, OUTLINE);
        c.Polygon({{22, 100}, {36, 44}, {77, 17}, {124, 31}, {145, 100}}, Hex("#B9BCC6"));
        // A light facet at the upper left and a dark one on the right give the flat shape its
        // volume.
        c.Polygon({{40, 48}, {77, 22}, {100, 30}, {60, 60}}, Hex("#D9DBE2"));
        c.Polygon({{100, 100}, {124, 36}, {145, 100}}, Hex("#9A9EAB"));
        n += Save(root, c, "Rock");
    }
    {
        Canvas c(512, 256);  // far mountains with snowy tops, pale so that levels tint them
        // The feet run past both sides of the canvas, so the slopes are cut by the edge instead of
        // ending inside it.
        c.Polygon({{-10, 256}, {140, 40}, {300, 256}}, Hex("#A9B4CC"));
        c.Polygon({{180, 256}, {350, 20}, {522, 256}}, Hex("#98A4C0"));
        // The snow caps share their top point with the peaks; a peak that is moved needs its cap
        // moved too.
        c.Polygon({{140, 40}, {176, 92}, {150, 84}, {128, 100}, {108, 86}}, Hex("#F4F7FF"));
        c.Polygon({{350, 20}, {394, 82}, {364, 74}, {342, 92}, {318, 66}}, Hex("#F4F7FF"));
        n += Save(root, c, "Mountains");
    }
    {
        Canvas c(128, 128);  // the sun, a soft halo round a disc; tinted pale it is the moon
        c.Circle(64, 64, 62, Rgba{1, 1, 1, 0.25f});
        // The layers add up: 0.4 over 0.25 gives 0.4 + 0.25 * 0.6 = 0.55, so the halo brightens
        // towards the opaque disc.
        c.Circle(64, 64, 48, Rgba{1, 1, 1, 0.4f});
        c.Circle(64, 64, 38, Hex("#FFFFFF"));
        n += Save(root, c, "Sun");
    }
    {
        Canvas c(96, 160);  // a cactus of three arms
        const Rgba green = Hex("#4E9E4A");
        // Two passes over the same parts: 5 pixels larger in the outline colour, then at true size
        // in green, so the joints show no lines.
        for (float grow : {5.f, 0.f}) {
            const Rgba& k = grow > 0 ? OUTLINE : green;
            // The height grows by `grow` only once, so both passes end at y = 158 and the foot has
            // no outline.
            c.RoundRect(36 - grow, 10 - grow, 24 + 2 * grow, 148 + grow, 12 + grow, k);
            c.RoundRect(8 - grow, 50 - grow, 16 + 2 * grow, 50 + 2 * grow, 8 + grow, k);
            c.RoundRect(8 - grow, 88 - grow, 36 + 2 * grow, 14 + 2 * grow, 7 + grow, k);
            c.RoundRect(72 - grow, 34 - grow, 16 + 2 * grow, 44 + 2 * grow, 8 + grow, k);
            c.RoundRect(52 - grow, 66 - grow, 36 + 2 * grow, 14 + 2 * grow, 7 + grow, k);
        }
        c.RoundRect(42, 16, 5, 130, 3, Hex("#6FBF68"));
        n += Save(root, c, "Cactus");
    }
    return n;
}

}  // namespace art
