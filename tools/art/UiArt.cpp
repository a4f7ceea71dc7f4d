#include "UiArt.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "Canvas.h"
#include "PanelArt.h"
#include "TextArt.h"

namespace art {

namespace {

const Rgba OUTLINE = Hex("#2B2740");
const Rgba WHITE = Hex("#FFFFFF");
const Rgba CREAM = Hex("#FFF6E5");
const Rgba SHADOW{0, 0, 0, 0.25f};
const Rgba BLUE = Hex("#3D8BFF");
const Rgba RED = Hex("#FF4D4D");
const Rgba GREEN = Hex("#4CD964");
const Rgba YELLOW = Hex("#FFC83D");
const Rgba ORANGE = Hex("#FFB347");
constexpr float PI = 3.14159265f;

bool Save(const Canvas& c, const std::string& root, const std::string& rel) {
    const std::filesystem::path p = std::filesystem::path(root) / rel;
    std::filesystem::create_directories(p.parent_path());
    if (c.SavePng(p.string())) return true;
    std::fprintf(stderr, "dropfort-art: cannot write %s\n", p.c_str());
    return false;
}

// A glyph drawn in white inside a box of `s` pixels centred on (cx, cy).
using Glyph = std::function<void(Canvas&, float cx, float cy, float s)>;

void PlayGlyph(Canvas& c, float cx, float cy, float s) {
    c.Polygon({{cx - 0.30f * s, cy - 0.40f * s}, {cx + 0.42f * s, cy}, {cx - 0.30f * s, cy + 0.40f * s}},
              WHITE);
}

void NextGlyph(Canvas& c, float cx, float cy, float s) {
    for (float dx : {-0.22f, 0.18f})
        c.Polygon({{cx + (dx - 0.2f) * s, cy - 0.36f * s},
                   {cx + (dx + 0.22f) * s, cy},
                   {cx + (dx - 0.2f) * s, cy + 0.36f * s}},
                  WHITE);
}

void RetryGlyph(Canvas& c, float cx, float cy, float s) {
    c.Arc(cx, cy, 0.24f * s, 0.38f * s, -0.85f * PI, 0.7f * PI, WHITE);
    // The arrow head at the arc's open end, pointing along it.
    const float a = -0.85f * PI, r = 0.31f * s;
    const float hx = cx + std::cos(a) * r, hy = cy + std::sin(a) * r;
    c.Polygon({{hx - 0.22f * s, hy - 0.02f * s},
               {hx + 0.16f * s, hy - 0.16f * s},
               {hx + 0.08f * s, hy + 0.22f * s}},
              WHITE);
}

// A wide button: dark rim, a darker lip under the face, a shine along the top, and a shadow;
// `glyph` sits in a disc at the left end, the label goes to its right.
Canvas WideButton(int w, int h, const Rgba& face, const Glyph& glyph) {
    constexpr float SHADOW_DROP = 16, RIM = 10;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h) - SHADOW_DROP, r = fh / 2;
    Canvas c(w, h);
    c.RoundRect(4, SHADOW_DROP, fw - 8, fh, r, SHADOW);
    c.RoundRect(0, 0, fw, fh, r, OUTLINE);
    c.RoundRect(RIM, RIM, fw - 2 * RIM, fh - 2 * RIM, r - RIM, Darker(face, 0.28f));
    c.RoundRect(RIM, RIM, fw - 2 * RIM, fh - 2 * RIM - 16, r - RIM, face);
    c.RoundRect(r * 0.7f, RIM + 12, fw - r * 1.4f, 30, 15, Lighter(face, 0.4f));
    const float discR = fh * 0.34f, discX = RIM + 18 + discR, discY = fh / 2 - 6;
    c.Circle(discX, discY, discR, Darker(face, 0.16f));
    glyph(c, discX, discY, discR * 1.5f);
    return c;
}

// A round icon button with the same rim, lip, shine and shadow; without a glyph the icon is an
// image of its own over it (the built-in player knows the back button by its icon).
Canvas RoundButton(int size, const Rgba& face, const Glyph& glyph = nullptr) {
    constexpr float SHADOW_DROP = 14, RIM = 9;
    const float d = static_cast<float>(size) - SHADOW_DROP, r = d / 2;
    Canvas c(size, size);
    c.Circle(r, r + SHADOW_DROP, r - 2, SHADOW);
    c.Circle(r, r, r, OUTLINE);
    c.Circle(r, r, r - RIM, Darker(face, 0.28f));
    c.Circle(r, r - 7, r - RIM - 4, face);
    c.Ellipse(r, r * 0.48f, r * 0.5f, r * 0.16f, Lighter(face, 0.4f));
    if (glyph) glyph(c, r, r - 7, r * 1.05f);
    return c;
}

// A pill with a cream face: the level badge behind its label and number.
Canvas Badge(int w, int h) {
    constexpr float SHADOW_DROP = 12, RIM = 8;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h) - SHADOW_DROP, r = fh / 2;
    Canvas c(w, h);
    c.RoundRect(4, SHADOW_DROP, fw - 8, fh, r, SHADOW);
    c.RoundRect(0, 0, fw, fh, r, OUTLINE);
    c.RoundRect(RIM, RIM, fw - 2 * RIM, fh - 2 * RIM, r - RIM, CREAM);
    // The left end in the player's colour, where the word "Level" sits.
    Canvas band(w - 2 * static_cast<int>(RIM), static_cast<int>(fh - 2 * RIM));
    band.RoundRect(0, 0, fw * 0.56f, fh, 0, BLUE);
    band.RoundRect(0, 0, fw * 0.56f, 14, 0, Lighter(BLUE, 0.3f));
    band.ClipRoundRect(0, 0, fw - 2 * RIM, fh - 2 * RIM, r - RIM);
    c.Draw(band, static_cast<int>(RIM), static_cast<int>(RIM));
    return c;
}

// A HUD health bar's well: dark rim and a dark inside that the fill covers.
Canvas BarBack(int w, int h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), r = fh / 2;
    Canvas c(w, h);
    c.RoundRect(0, 0, fw, fh, r, OUTLINE);
    c.RoundRect(7, 7, fw - 14, fh - 14, r - 7, Hex("#3A3550"));
    return c;
}

// The fill: white (tinted with the team's colour by the image) with a shine along the top.
Canvas BarFill(int w, int h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), r = fh / 2;
    Canvas c(w, h);
    c.RoundRect(0, 0, fw, fh, r, WHITE);
    c.RoundRect(0, fh * 0.62f, fw, fh * 0.38f, fh * 0.19f, Hex("#D6D6D6"));
    c.RoundRect(r * 0.6f, 4, fw - r * 1.2f, fh * 0.26f, fh * 0.13f, Hex("#FFFFFF"));
    c.ClipRoundRect(0, 0, fw, fh, r);
    return c;
}

// The next-ball card: a blue band for its label over a cream well for the ball-man.
Canvas NextCard(int w, int h, float band) {
    constexpr float SHADOW_DROP = 14, RIM = 9, R = 44;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h) - SHADOW_DROP;
    Canvas c(w, h);
    c.RoundRect(4, SHADOW_DROP, fw - 8, fh, R, SHADOW);
    c.RoundRect(0, 0, fw, fh, R, OUTLINE);
    Canvas body(w - 2 * static_cast<int>(RIM), static_cast<int>(fh - 2 * RIM));
    const float bw = fw - 2 * RIM, bh = fh - 2 * RIM;
    body.RoundRect(0, 0, bw, bh, 0, CREAM);
    body.RoundRect(0, 0, bw, band, 0, BLUE);
    body.RoundRect(0, band, bw, 6, 0, Rgba{0.17f, 0.15f, 0.25f, 0.18f});
    body.Circle(bw / 2, band + (bh - band) / 2, (bh - band) * 0.42f, Hex("#F1E4CC"));
    body.ClipRoundRect(0, 0, bw, bh, R - RIM);
    c.Draw(body, static_cast<int>(RIM), static_cast<int>(RIM));
    return c;
}

// A result card: the panel card with a team-coloured title band, and behind the ball-man in
// its body a sunburst (a win) or a plain well (a loss).
Canvas ResultCard(int w, int h, float header, const Rgba& band, bool sunburst) {
    Canvas c = Card(w, h, header, band);
    const float cx = w / 2.0f, cy = header + (h - header) * 0.36f;
    if (sunburst) {
        for (int i = 0; i < 16; ++i) {
            const float a0 = i * PI / 8, a1 = a0 + PI / 16, r = w * 0.36f;
            c.Polygon({{cx, cy},
                       {cx + std::cos(a0) * r, cy + std::sin(a0) * r},
                       {cx + std::cos(a1) * r, cy + std::sin(a1) * r}},
                      Rgba{1.0f, 0.78f, 0.24f, 0.35f});
        }
    }
    c.Circle(cx, cy, w * 0.2f, sunburst ? Hex("#FFE7A8") : Hex("#EADFCB"));
    return c;
}

// The logo: the game's name in bold white letters with a dark outline, a lighter lower half
// and a drop shadow.
Canvas Logo(const std::string& word, int pointSize, int outline) {
    const Mask rim = Lettering(word, pointSize, outline);
    const Mask fill = Lettering(word, pointSize, 0);
    if (rim.coverage.empty() || fill.coverage.empty()) return Canvas(1, 1);
    constexpr int DROP = 16;
    Canvas c(rim.width, rim.height + DROP);
    c.Stamp(rim.coverage, rim.width, rim.height, 0, DROP, SHADOW);
    c.Stamp(rim.coverage, rim.width, rim.height, 0, 0, OUTLINE);
    c.Stamp(fill.coverage, fill.width, fill.height, outline, outline, WHITE);
    Mask lower = fill;
    for (int y = 0; y < lower.height * 11 / 20; ++y)
        for (int x = 0; x < lower.width; ++x) lower.coverage[static_cast<size_t>(y * lower.width + x)] = 0;
    c.Stamp(lower.coverage, lower.width, lower.height, outline, outline, Hex("#CFE4FF"));
    return c;
}

}  // namespace

int DrawUiArt(const std::string& root) {
    int n = 0;
    const std::string dir = "UI/Menus/";
    const Canvas logo = Logo("Dropfort", 172, 16);
    std::printf("dropfort-art: logo %d x %d\n", logo.width(), logo.height());
    n += Save(logo, root, dir + "Logo.png");
    n += Save(WideButton(640, 236, GREEN, PlayGlyph), root, dir + "PlayButton.png");
    n += Save(WideButton(640, 236, GREEN, NextGlyph), root, dir + "NextButton.png");
    n += Save(WideButton(640, 236, YELLOW, RetryGlyph), root, dir + "RetryButton.png");
    n += Save(RoundButton(184, BLUE), root, dir + "RoundBlue.png");
    n += Save(RoundButton(184, ORANGE), root, dir + "RoundOrange.png");
    n += Save(Badge(440, 132), root, dir + "LevelBadge.png");
    n += Save(BarBack(290, 60), root, dir + "HudBarBack.png");
    n += Save(BarFill(266, 36), root, dir + "HudBarFill.png");
    n += Save(NextCard(300, 334, 74), root, dir + "NextCard.png");
    n += Save(ResultCard(1000, 1180, 250, BLUE, true), root, dir + "WinCard.png");
    n += Save(ResultCard(1000, 1180, 250, RED, false), root, dir + "LoseCard.png");
    return n;
}

int DrawTowerFronts(const std::string& root) {
    struct Team {
        const char* name;
        Rgba body, dark;
    };
    const Team teams[] = {{"Blue", BLUE, Hex("#2459B8")}, {"Red", RED, Hex("#B82E36")}};
    int n = 0;
    // 100 pixels a metre: the front covers the tower's 5.6 x 8.6 m body.
    constexpr int W = 560, H = 860;
    for (const Team& t : teams) {
        const Rgba stone = Mix(Hex("#B9B2A8"), t.body, 0.18f), mortar = Darker(stone, 0.3f);
        Canvas c(W, H);
        c.RoundRect(0, 0, W, H, 18, OUTLINE);
        c.RoundRect(10, 10, W - 20, H - 20, 12, mortar);
        // Courses of stone 40 px high, bricks a metre long, every other course offset.
        for (int row = 0; row * 42 + 14 < H - 14; ++row) {
            const float y = 14 + row * 42.0f, off = (row % 2) ? -50.0f : 0.0f;
            for (float x = 14 + off; x < W - 14; x += 100) {
                const float x0 = std::max(14.0f, x), x1 = std::min(x + 96, static_cast<float>(W - 14));
                if (x1 - x0 < 8) continue;
                const float shade = ((row * 5 + static_cast<int>(x) / 100 * 3) % 7) * 0.025f;
                c.RoundRect(x0, y, x1 - x0, std::min(38.0f, H - 14 - y), 8, Lighter(stone, shade));
                c.RoundRect(x0 + 4, y + 4, x1 - x0 - 8, 8, 4, Lighter(stone, shade + 0.12f));
            }
        }
        // Light from the left: a lit edge and a shaded one give the face its roundness.
        c.RoundRect(10, 10, 26, H - 20, 10, Rgba{1, 1, 1, 0.18f});
        c.RoundRect(W - 40, 10, 30, H - 20, 10, Rgba{0, 0, 0, 0.18f});
        // Two arrow slits under the battlements.
        for (float x : {150.0f, 410.0f}) {
            c.RoundRect(x - 18, 90, 36, 120, 18, OUTLINE);
            c.RoundRect(x - 10, 98, 20, 104, 10, Hex("#1A1830"));
        }
        // The team's banner, hanging from a rod in the middle of the face.
        const float bx = W / 2.0f, top = 250, bottom = 640, half = 86;
        c.Capsule(bx - half - 24, top, bx + half + 24, top, 12, OUTLINE);
        c.Polygon(
            {{bx - half, top}, {bx + half, top}, {bx + half, bottom}, {bx, bottom - 70}, {bx - half, bottom}},
            OUTLINE);
        c.Polygon({{bx - half + 10, top + 8},
                   {bx + half - 10, top + 8},
                   {bx + half - 10, bottom - 18},
                   {bx, bottom - 84},
                   {bx - half + 10, bottom - 18}},
                  t.body);
        c.RoundRect(bx - half + 10, top + 8, 26, bottom - top - 60, 8, t.dark);
        // Its emblem: a white ball-man's face, the game's sign.
        const float ey = top + 150;
        c.Circle(bx, ey, 58, OUTLINE);
        c.Circle(bx, ey, 50, WHITE);
        for (float s : {-1.0f, 1.0f}) c.Circle(bx + s * 18, ey - 8, 8, OUTLINE);
        c.Arc(bx, ey + 6, 16, 24, 0.15f * PI, 0.85f * PI, OUTLINE);
        c.Capsule(bx - half - 24, top, bx + half + 24, top, 7, Hex("#8C5D30"));
        n += Save(c, root, std::string("Sprites/Tower/") + t.name + "/Front.png");
    }
    return n;
}

}  // namespace art
