/*
 * Composes panel cards and a badge disc from layered shapes and saves them under UI/Panels. Card
 * paints the shadow and the dark plate on one canvas and the cream body on a second, then joins
 * the two; DrawPanelArt adds up the saves that worked.
 */
#include "PanelArt.h"

#include <cstdio>
#include <filesystem>

#include "Canvas.h"

namespace art {

namespace {

const Rgba OUTLINE = Hex("#2B2740");
const Rgba CREAM = Hex("#FFF6E5");
const Rgba WHITE = Hex("#FFFFFF");

bool Save(const Canvas& c, const std::string& root, const std::string& name) {
    const std::filesystem::path p = std::filesystem::path(root) / "UI/Panels" / (name + ".png");
    std::filesystem::create_directories(p.parent_path());
    if (c.SavePng(p.string())) return true;
    std::fprintf(stderr, "dropfort-art: cannot write %s\n", p.c_str());
    return false;
}

}  // namespace

Canvas Card(int w, int h, float header, const Rgba& band) {
    constexpr float RIM = 12, R = 56, SHADOW = 14;
    Canvas c(w, h);
    // The plate is 14 pixels shorter than the image, which leaves room for the shadow shifted down
    // by as much.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h) - SHADOW;
    c.RoundRect(0, SHADOW, fw, fh, R, Rgba{0, 0, 0, 0.25f});
    c.RoundRect(0, 0, fw, fh, R, OUTLINE);
    // The body needs some area left, so `w` must exceed 24 and `h` 38. A 1040 x 1580 card has a
    // body of 1016 x 1542.
    Canvas body(w - 2 * static_cast<int>(RIM), static_cast<int>(fh - 2 * RIM));
    const float bw = fw - 2 * RIM, bh = fh - 2 * RIM;
    body.RoundRect(0, 0, bw, bh, 0, CREAM);
    body.RoundRect(0, 0, bw, header, 0, band);
    body.RoundRect(0, header, bw, 8, 0, Rgba{0.17f, 0.15f, 0.25f, 0.18f});  // the band's shade
    body.RoundRect(24, 16, bw - 48, 22, 11, Rgba{1, 1, 1, 0.25f});          // shine along the top
    // The cream and the band are painted with square corners and cut together here; 56 - 12 = 44
    // keeps the rim even.
    body.ClipRoundRect(0, 0, bw, bh, R - RIM);
    c.Draw(body, static_cast<int>(RIM), static_cast<int>(RIM));
    return c;
}

namespace {

// A white disc with a shaded rim; tinted by the image that shows it.
Canvas Disc() {
    Canvas c(256, 256);
    // The discs shrink and move up, so the outline is 6 pixels wide at the top and 14 at the
    // bottom, with a grey crescent of 12 above it.
    c.Circle(128, 128, 126, OUTLINE);
    c.Circle(128, 124, 116, Hex("#C9CDD8"));
    c.Circle(128, 118, 110, WHITE);
    c.Ellipse(128, 64, 60, 24, Rgba{1, 1, 1, 0.5f});
    return c;
}

}  // namespace

int DrawPanelArt(const std::string& root) {
    int written = 0;
    written += Save(Card(1040, 1580, 290), root, "SettingsCard") ? 1 : 0;
    written += Save(Card(980, 1000, 200), root, "NoInternetCard") ? 1 : 0;
    written += Save(Disc(), root, "Disc") ? 1 : 0;
    return written;
}

}  // namespace art
