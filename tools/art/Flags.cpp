/*
 * Paints small flag cards and saves them as PNG files named by code. A painter from the table in
 * DrawFlags fills a bare 180 x 116 field; Save then adds the shine, rounds the corners and sets
 * the field into a dark card. Painters therefore work in field coordinates and need not care about
 * rim or corners.
 */
#include "Flags.h"

#include <cstdio>
#include <filesystem>
#include <functional>

#include "Canvas.h"

namespace art {

namespace {

// A flag is a 3:2 card with a dark rim and round corners, like the game's buttons.
constexpr int W = 192, H = 128, RIM = 6;
constexpr float FW = W - 2 * RIM, FH = H - 2 * RIM;
// These are set while the program starts; Hex reads no other global, so the start-up order of the
// files does not matter.
const Rgba OUTLINE = Hex("#2B2740");
const Rgba WHITE = Hex("#FFFFFF");

using Field = std::function<void(Canvas&)>;

bool Save(const std::string& root, const std::string& code, const Field& draw) {
    Canvas field(static_cast<int>(FW), static_cast<int>(FH));
    draw(field);
    field.RoundRect(10, 6, FW - 20, 14, 7, Rgba{1, 1, 1, 0.22f});  // a soft shine along the top
    // Clipping comes after the painter and the shine, so both end in the same corners. The radius
    // 16 is the card's 22 less the rim of 6, which keeps the rim equally wide round the bend.
    field.ClipRoundRect(0, 0, FW, FH, 16);
    Canvas card(W, H);
    card.RoundRect(0, 0, W, H, 22, OUTLINE);
    card.Draw(field, RIM, RIM);
    const std::filesystem::path p = std::filesystem::path(root) / "Sprites/I18n" / (code + ".png");
    // This form of the call throws when a directory cannot be made; a false result comes only from
    // the PNG write.
    std::filesystem::create_directories(p.parent_path());
    if (card.SavePng(p.string())) return true;
    std::fprintf(stderr, "dropfort-art: cannot write %s\n", p.c_str());
    return false;
}

// Bands of equal size across (vertical) or down (horizontal) the field, weights in `parts`.
void Bands(Canvas& c, bool vertical, std::initializer_list<std::pair<float, const char*>> parts) {
    float total = 0;
    for (const auto& p : parts) total += p.first;
    float at = 0;
    for (const auto& [weight, color] : parts) {
        // Weights are shares of the total: 1, 2, 1 down a field of 116 gives bands of 29, 58 and
        // 29.
        const float span = (vertical ? FW : FH) * weight / total;
        // Each band overlaps the next by a pixel so that no seam shows.
        if (vertical)
            c.RoundRect(at, 0, span + 1, FH, 0, Hex(color));
        else
            c.RoundRect(0, at, FW, span + 1, 0, Hex(color));
        // Only the true span is added, so the extra pixel is painted over by the next band; the
        // last one's falls off the canvas.
        at += span;
    }
}

void UnionFlag(Canvas& c) {
    const float u = FH / 30;  // the flag's own unit: 30 of them from top to bottom
    c.RoundRect(0, 0, FW, FH, 0, Hex("#012169"));
    // A capsule's radius is half its thickness: the white diagonals are 6 units wide and the red
    // ones 2. The upright cross follows because it must cover them at the centre.
    c.Capsule(0, 0, FW, FH, 3 * u, WHITE);
    c.Capsule(FW, 0, 0, FH, 3 * u, WHITE);
    c.Capsule(0, 0, FW, FH, 1 * u, Hex("#C8102E"));
    c.Capsule(FW, 0, 0, FH, 1 * u, Hex("#C8102E"));
    c.RoundRect(FW / 2 - 5 * u, 0, 10 * u, FH, 0, WHITE);
    c.RoundRect(0, FH / 2 - 5 * u, FW, 10 * u, 0, WHITE);
    c.RoundRect(FW / 2 - 3 * u, 0, 6 * u, FH, 0, Hex("#C8102E"));
    c.RoundRect(0, FH / 2 - 3 * u, FW, 6 * u, 0, Hex("#C8102E"));
}

void Spain(Canvas& c) {
    Bands(c, false, {{1, "#AA151B"}, {2, "#F1BF00"}, {1, "#AA151B"}});
    // The arms, simplified to a crowned shield near the hoist.
    const float cx = FW * 0.32f, cy = FH * 0.5f;
    c.RoundRect(cx - 13, cy - 24, 26, 8, 3, Hex("#AD8A2A"));
    c.RoundRect(cx - 12, cy - 14, 24, 30, 10, Hex("#AA151B"));
    c.RoundRect(cx - 7, cy - 9, 14, 20, 6, Hex("#F1BF00"));
    for (float s : {-1.0f, 1.0f}) c.RoundRect(cx + s * 19 - 3, cy - 14, 6, 30, 3, Hex("#C0C0C0"));
}

void Portugal(Canvas& c) {
    Bands(c, true, {{2, "#006600"}, {3, "#FF0000"}});
    // 0.4 of the width is 72, just where the 2 : 3 bands meet, so the emblem sits on the seam.
    const float cx = FW * 0.4f, cy = FH * 0.5f;
    c.Circle(cx, cy, 26, Hex("#FFCC00"));
    c.Circle(cx, cy, 19, Hex("#FF0000"));
    c.RoundRect(cx - 11, cy - 13, 22, 26, 9, WHITE);
    c.RoundRect(cx - 6, cy - 8, 12, 15, 5, Hex("#003399"));
}

}  // namespace

int DrawFlags(const std::string& root) {
    const struct {
        const char* code;
        Field draw;
    } flags[] = {
        {"EN", UnionFlag},
        {"FR",
         [](Canvas& c) {
             Bands(c, true, {{1, "#0055A4"}, {1, "#FFFFFF"}, {1, "#EF4135"}});
         }},
        {"DE",
         [](Canvas& c) {
             Bands(c, false, {{1, "#1A1A1A"}, {1, "#DD0000"}, {1, "#FFCE00"}});
         }},
        {"ES", Spain},
        {"PT", Portugal},
        {"IT",
         [](Canvas& c) {
             Bands(c, true, {{1, "#009246"}, {1, "#FFFFFF"}, {1, "#CE2B37"}});
         }},
        {"NL",
         [](Canvas& c) {
             Bands(c, false, {{1, "#AE1C28"}, {1, "#FFFFFF"}, {1, "#21468B"}});
         }},
    };
    int written = 0;
    // A failed write only leaves its flag out of the count; the others are still drawn.
    for (const auto& f : flags) written += Save(root, f.code, f.draw) ? 1 : 0;
    return written;
}

}  // namespace art
