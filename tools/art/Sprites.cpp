/*
 * Paints the game's sprites from code and writes them as PNG files below one root directory.
 * DrawAll sets the root and the counter that Save relies on, then runs the painters one group
 * after another: ball-men, badges, weapons, towers, scenery, interface and effects. The flag,
 * panel, scenery and other art modules take the root themselves and return counts, which are added
 * to the same total. Within a sprite, later shapes cover earlier ones, so the order of the calls
 * decides what is in front.
 */
#include "Sprites.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Flags.h"
#include "PanelArt.h"
#include "Scenery.h"
#include "TextArt.h"
#include "UiArt.h"

namespace art {

namespace {

const Rgba OUTLINE = Hex("#2B2740");
const Rgba WHITE = Hex("#FFFFFF");
constexpr float PI = 3.14159265f;

// `name` is also the team's folder in the output paths; the colours tint the ball-men and the
// tower parts.
struct TeamColors {
    const char* name;
    Rgba body, dark, light;
};
const TeamColors TEAMS[] = {
    {"Blue", Hex("#3D8BFF"), Hex("#2459B8"), Hex("#9CC6FF")},
    {"Red", Hex("#FF4D4D"), Hex("#B82E36"), Hex("#FFA3A3")},
};

// State shared by the painters here: Save reads the root and raises the count, so DrawAll has to
// set both before anything is painted.
int g_written = 0;
std::string g_root;

void Save(const Canvas& c, const std::string& rel) {
    const std::filesystem::path p = std::filesystem::path(g_root) / rel;
    std::filesystem::create_directories(p.parent_path());
    // A failed write is reported and left out of the count, and the run goes on with the next
    // sprite.
    if (c.SavePng(p.string()))
        ++g_written;
    else
        std::fprintf(stderr, "dropfort-art: cannot write %s\n", p.c_str());
}

// Round face: eyes, brows and a mouth whose mood hardens with rank.
void Face(Canvas& c, float cx, float cy, float r, int rank, bool ranged) {
    // Sizes are fractions of the ball's radius, so the face scales with it; `s` mirrors the eyes
    // about the centre line.
    const float ex = r * 0.33f, ey = cy - r * 0.08f, er = r * 0.17f;
    for (float s : {-1.0f, 1.0f}) {
        c.Ellipse(cx + s * ex, ey, er, er * 1.15f, WHITE);
        // Pupil and glint are shifted to the right in both eyes, not mirrored, so that the two
        // look the same way.
        c.Circle(cx + s * ex + r * 0.04f, ey + r * 0.03f, er * 0.55f, OUTLINE);
        c.Circle(cx + s * ex + r * 0.08f, ey - r * 0.03f, er * 0.18f, WHITE);
        // Brows tilt inwards more for higher ranks: they look fiercer.
        const float tilt = 0.05f + 0.04f * rank;
        // The outer end of a brow lies higher than the inner one by 0.8 * tilt - 0.02 of the
        // radius: with r = 96 about 5 pixels at rank 1 and 20 at rank 6.
        c.Capsule(cx + s * (ex - er), ey - er * 1.5f + s * 0 - r * tilt * 0.2f, cx + s * (ex + er * 0.9f),
                  ey - er * 1.5f - r * tilt * (s > 0 ? 1 : 1) + r * 0.02f, r * 0.045f, OUTLINE);
    }
    if (ranged) {
        c.Ellipse(cx, cy + r * 0.27f, r * 0.14f, r * 0.08f, OUTLINE);  // a whistling "o"
    } else {
        // With y pointing down, angles from 0.15 pi to 0.85 pi are the lower part of the circle,
        // which makes the arc a smile.
        c.Arc(cx, cy + r * 0.08f, r * 0.2f, r * 0.28f, 0.15f * PI, 0.85f * PI, OUTLINE);  // a grin
    }
}

// Points of the circle (cx, cy, r) from angle a0 to a1 (radians, y down), `n` steps.
void ArcPoints(std::vector<Point>& out, float cx, float cy, float r, float a0, float a1, int n) {
    // `n` steps give n + 1 points, both ends included, so `n` must be above zero. Points are
    // appended, which lets a caller chain arcs and single points into one outline.
    for (int i = 0; i <= n; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
}

// Melee headgear: a metal helmet with a brim wider than the ball (a flat-topped, broad
// silhouette), a spike from rank 3, horns from rank 4, gold from rank 5, a gem at rank 6.
void Helmet(Canvas& c, float cx, float cy, float r, int rank) {
    const Rgba metal = rank >= 5 ? Hex("#FFD23F") : Hex("#C9D2DE");
    // The offsets from `top` are in pixels and do not scale with `r`. For the ball at (128, 138)
    // with r = 96, `top` is 42, so the horn tips reach y = 8 and the spike y = 2, just inside the
    // 256-pixel canvas.
    const float top = cy - r;
    if (rank >= 4)
        for (float s : {-1.0f, 1.0f}) {
            c.Polygon({{cx + s * 52, top + 36}, {cx + s * 118, top - 34}, {cx + s * 90, top + 46}}, OUTLINE);
            c.Polygon({{cx + s * 58, top + 34}, {cx + s * 110, top - 24}, {cx + s * 86, top + 42}},
                      Hex("#F4EBD0"));
        }
    // The comma joins both calls into one statement under the `if`; a semicolon there would draw
    // the inner spike at lower ranks too. Horns and spike come before the dome, which hides their
    // roots.
    if (rank >= 3)
        c.Polygon({{cx - 17, top + 12}, {cx, top - 40}, {cx + 17, top + 12}}, OUTLINE),
            c.Polygon({{cx - 11, top + 8}, {cx, top - 30}, {cx + 11, top + 8}}, metal);
    std::vector<Point> dome, inner;
    // The arc passes over the top of the ball, and the polygon closes it with a straight chord,
    // leaving a cap-shaped piece.
    ArcPoints(dome, cx, cy, r + 9, -0.86f * PI, -0.14f * PI, 24);
    ArcPoints(inner, cx, cy, r + 1, -0.85f * PI, -0.15f * PI, 24);
    c.Polygon(dome, OUTLINE);
    c.Polygon(inner, metal);
    // The brim spans y = 78 to 102 for the usual ball and so covers the dome's chord near y = 93.
    // Its half width of 1.18 r is 113 pixels, wider than the ball with its outline, 105.
    const float brimY = cy - r * 0.62f;
    c.RoundRect(cx - r * 1.18f, brimY, r * 2.36f, r * 0.24f, 12, OUTLINE);
    c.RoundRect(cx - r * 1.12f, brimY + 5, r * 2.24f, r * 0.24f - 10, 8, Darker(metal, 0.12f));
    if (rank >= 6) c.Circle(cx, top + 18, 13, OUTLINE), c.Circle(cx, top + 18, 8, Hex("#FF6FD8"));
}

// Ranged headgear: a green hood drawn up to a point above the ball (a tall, pointed
// silhouette), a feather from rank 3, purple with gold trim from rank 5, a gold clasp at 6.
void Hood(Canvas& c, const TeamColors& t, float cx, float cy, float r, int rank) {
    const Rgba hood = rank >= 5 ? Hex("#8A5CF6") : Hex("#4FAF55");
    // The tip leans to the right and stands 34 pixels above the ball, at about (171, 8) on the
    // ball-man's canvas.
    const float tipX = cx + r * 0.45f, tipY = cy - r - 34;
    std::vector<Point> rim, cloth;
    // The outline runs up the left side, out to the tip and down the right side; the closing edge
    // cuts straight across the ball's middle. The cloth repeats this with a smaller radius, so the
    // rim shows round it.
    ArcPoints(rim, cx, cy, r + 9, -1.0f * PI, -0.62f * PI, 10);
    rim.push_back({tipX, tipY - 9});
    ArcPoints(rim, cx, cy, r + 9, -0.30f * PI, 0.0f, 10);
    ArcPoints(cloth, cx, cy, r, -1.0f * PI, -0.62f * PI, 10);
    cloth.push_back({tipX, tipY});
    ArcPoints(cloth, cx, cy, r, -0.30f * PI, 0.0f, 10);
    // The feather is drawn before the hood, which covers its lower end, so that it seems tucked in
    // behind.
    if (rank >= 3)
        c.Capsule(tipX - 4, tipY + 24, tipX + 30, tipY + 2, 10, OUTLINE),
            c.Capsule(tipX - 4, tipY + 24, tipX + 30, tipY + 2, 6, Hex("#FF8C42"));
    c.Polygon(rim, OUTLINE);
    c.Polygon(cloth, hood);
    // The face looks out of the hood's opening.
    c.Circle(cx, cy + r * 0.1f, r * 0.8f + 6, Darker(hood, 0.35f));
    // The opening is filled with the body colour again, since the cloth has just covered the upper
    // half of the ball. Face has to be called after this or its features would be hidden.
    c.Circle(cx, cy + r * 0.1f, r * 0.8f, t.body);
    // The gold arc lies on the dark ring round the opening and follows its upper half only.
    if (rank >= 5)
        c.Arc(cx, cy + r * 0.1f, r * 0.8f + 1, r * 0.8f + 7, -0.95f * PI, -0.05f * PI, Hex("#FFD23F"));
    if (rank >= 6)
        c.Circle(cx - r * 0.72f, cy + r * 0.2f, 15, OUTLINE),
            c.Circle(cx - r * 0.72f, cy + r * 0.2f, 10, Hex("#FFD23F"));
}

// A kind's rank on a round badge, readable at phone size; the ball-man shows it over the bottom
// of its body as a sprite of its own, so that it never reads mirrored.
void RankBadge(int rank) {
    // The outline radius 25 + 6 = 31 stays a pixel inside the half size of 32, which leaves the
    // smooth edge room.
    constexpr int S = 64;
    constexpr float br = 25;
    Canvas c(S, S);
    c.Circle(S / 2.0f, S / 2.0f, br + 6, OUTLINE);
    c.Circle(S / 2.0f, S / 2.0f, br, WHITE);
    // The digit is asked for at size 32 (25 * 1.3, cut to a whole number). An empty mask is
    // skipped, and the badge is then saved without a digit.
    const Mask digit = Lettering(std::to_string(rank), static_cast<int>(br * 1.3f), 0);
    if (!digit.coverage.empty())
        c.Stamp(digit.coverage, digit.width, digit.height, static_cast<int>(S / 2.0f - digit.width / 2.0f),
                static_cast<int>(S / 2.0f - digit.height / 2.0f), OUTLINE);
    Save(c, "Sprites/Ballmen/Rank" + std::to_string(rank) + ".png");
}

// One ball-man kind (rank 1..6): a ball body with a face, its family's headgear and its rank.
void Ballman(const TeamColors& t, int rank, bool ranged) {
    const int S = 256;
    Canvas c(S, S);
    // The ball sits 10 pixels below the middle to make room for the headgear; its outline ends at
    // y = 243.
    const float cx = S / 2.0f, cy = S / 2.0f + 10, r = 96;
    c.Circle(cx, cy, r + 9, OUTLINE);
    c.Circle(cx, cy, r, t.body);
    c.Ellipse(cx, cy + r * 0.45f, r * 0.85f, r * 0.5f, Mix(t.body, t.dark, 0.45f));  // belly shade
    // Mix at 0 gives the plain body colour, so this disc covers the shade except for a crescent
    // along the lower rim.
    c.Circle(cx, cy, r * 0.92f, Mix(t.body, t.dark, 0.0f));
    c.Ellipse(cx - r * 0.42f, cy - r * 0.48f, r * 0.22f, r * 0.13f, Lighter(t.light, 0.4f));  // glint
    if (ranged)
        Hood(c, t, cx, cy, r, rank);
    else
        Helmet(c, cx, cy, r, rank);
    // The face comes last because the hood repaints the area it lies on.
    Face(c, cx, cy, r, rank, ranged);
    char rel[128];
    // The names run from Melee1 to Melee6 and Ranged1 to Ranged6 in the team's folder.
    std::snprintf(rel, sizeof rel, "Sprites/Ballmen/%s/%s%d.png", t.name, ranged ? "Ranged" : "Melee", rank);
    Save(c, rel);
}

// Weapons are built in pairs of shapes, a dark one and a slightly smaller coloured one on top. The
// two are separate numbers, so a change to one needs the same change to the other to keep the
// outline even.
void Weapons() {
    const Rgba wood = Hex("#A0652F"), metal = Hex("#DDE4EE"), dark = Hex("#7A4A22");
    {
        Canvas c(64, 192);  // sword, handle at the bottom
        c.Polygon({{32, 4}, {46, 26}, {44, 140}, {20, 140}, {18, 26}}, OUTLINE);
        c.Polygon({{32, 10}, {40, 28}, {38, 136}, {26, 136}, {24, 28}}, metal);
        // The guard begins at y = 136, above the blade's end at 140, and so hides the joint; the
        // grip starts under the guard in the same way.
        c.RoundRect(6, 136, 52, 14, 6, OUTLINE);
        c.RoundRect(10, 139, 44, 8, 4, Hex("#FFD23F"));
        c.RoundRect(24, 148, 16, 38, 6, OUTLINE);
        c.RoundRect(27, 150, 10, 34, 4, wood);
        Save(c, "Sprites/Weapons/Sword.png");
    }
    {
        Canvas c(96, 192);  // club
        c.Capsule(48, 60, 48, 180, 14, OUTLINE);
        c.Capsule(48, 60, 48, 180, 9, wood);
        c.Ellipse(48, 52, 36, 48, OUTLINE);
        c.Ellipse(48, 52, 30, 42, dark);
        // The comma keeps both studs in the loop body; the right one sits 8 pixels lower, so the
        // rows look uneven.
        for (float y : {30.0f, 55.0f, 78.0f}) c.Circle(32, y, 5, OUTLINE), c.Circle(64, y + 8, 5, OUTLINE);
        Save(c, "Sprites/Weapons/Club.png");
    }
    {
        Canvas c(96, 192);  // bow, string on the left
        // The bow is an arc about (10, 96). Its middle radius is 77, and 77 * cos(0.45 pi) is
        // about 12, which puts the limb ends at x = 22, where the string is drawn.
        c.Arc(10, 96, 70, 84, -0.45f * PI, 0.45f * PI, OUTLINE);
        c.Arc(10, 96, 73, 81, -0.44f * PI, 0.44f * PI, wood);
        c.Capsule(22, 26, 22, 166, 2.5f, WHITE);
        Save(c, "Sprites/Weapons/Bow.png");
    }
    {
        Canvas c(160, 40);  // arrow pointing right
        c.Capsule(16, 20, 130, 20, 6, OUTLINE);
        c.Capsule(16, 20, 130, 20, 3, wood);
        c.Polygon({{124, 6}, {156, 20}, {124, 34}}, OUTLINE);
        c.Polygon({{128, 11}, {150, 20}, {128, 29}}, metal);
        // The fourth point lies inside the triangle of the other three and cuts the notch into the
        // feathers.
        c.Polygon({{4, 6}, {30, 20}, {4, 34}, {14, 20}}, Hex("#FF4D4D"));
        Save(c, "Sprites/Weapons/Arrow.png");
    }
    {
        Canvas c(96, 96);  // thrown rock
        c.Polygon({{20, 30}, {50, 10}, {82, 28}, {88, 62}, {58, 88}, {20, 76}, {8, 50}}, OUTLINE);
        c.Polygon({{26, 34}, {50, 18}, {76, 32}, {80, 60}, {56, 80}, {26, 70}, {16, 50}}, Hex("#9AA3AE"));
        c.Circle(40, 40, 8, Hex("#C5CCD5"));
        Save(c, "Sprites/Weapons/Rock.png");
    }
}

void Towers() {
    for (const auto& t : TEAMS) {
        // The stone takes 18% of the team colour, and the mortar is derived from the stone, so
        // both follow a change of the team's colours.
        const Rgba stone = Mix(Hex("#B9B2A8"), t.body, 0.18f), mortar = Darker(stone, 0.25f);
        // Door, floor and conveyor use no team colour, yet each team gets its own copy, so the
        // paths are alike for all parts.
        std::string base = std::string("Sprites/Tower/") + t.name + "/";
        {
            Canvas c(128, 512);  // a wall: bricks with an outline
            c.RoundRect(0, 0, 128, 512, 10, OUTLINE);
            c.RoundRect(6, 6, 116, 500, 6, mortar);
            for (int row = 0; row < 16; ++row) {
                // Bricks repeat every 56 pixels, 52 of brick and 4 of mortar, and even rows start
                // 28 to the left, half a brick, for a running bond.
                const float y = 8 + row * 31.0f, off = (row % 2) ? 0.0f : -28.0f;
                // Bricks are cut to x = 8 to 120. In an even row the first would start at -20 and
                // is drawn from 8 to 32; the next covers 36 to 88, and the last is cut to 92 to
                // 120. The shade, row * 7 % 5, steps through 0, 2, 4, 1, 3, so neighbouring rows
                // differ.
                for (float x = off + 8; x < 120; x += 56)
                    c.RoundRect(std::max(8.0f, x), y, std::min(x + 52, 120.0f) - std::max(8.0f, x), 27, 5,
                                Mix(stone, t.light, (row * 7 % 5) * 0.04f));
            }
            Save(c, base + "Wall.png");
        }
        {
            Canvas c(512, 96);  // the base slab
            c.RoundRect(0, 0, 512, 96, 14, OUTLINE);
            c.RoundRect(6, 6, 500, 84, 10, Darker(stone, 0.1f));
            c.RoundRect(6, 6, 500, 24, 10, Lighter(stone, 0.2f));
            Save(c, base + "Base.png");
        }
        {
            Canvas c(64, 256);  // the door: planks with iron bands
            c.RoundRect(0, 0, 64, 256, 10, OUTLINE);
            c.RoundRect(6, 6, 52, 244, 6, Hex("#B07A43"));
            for (float x : {22.0f, 40.0f}) c.RoundRect(x, 8, 3, 240, 1, Hex("#8C5D30"));
            for (float y : {40.0f, 200.0f}) c.RoundRect(4, y, 56, 14, 4, Hex("#59606B"));
            c.Circle(48, 128, 7, Hex("#FFD23F"));
            Save(c, base + "Door.png");
        }
        {
            Canvas c(256, 32);  // the floor that tilts out when the door opens
            c.RoundRect(0, 0, 256, 32, 8, OUTLINE);
            c.RoundRect(4, 4, 248, 24, 6, Hex("#C48A4E"));
            for (float x = 30; x < 256; x += 40) c.RoundRect(x, 4, 3, 24, 1, Hex("#9A6A3A"));
            Save(c, base + "Floor.png");
        }
        {
            Canvas c(128, 128);  // a pennant on a pole
            c.Capsule(20, 8, 20, 124, 5, OUTLINE);
            c.Polygon({{24, 10}, {120, 36}, {24, 64}}, OUTLINE);
            c.Polygon({{28, 16}, {108, 36}, {28, 57}}, t.body);
            Save(c, base + "Flag.png");
        }
        {
            Canvas c(256, 32);  // the conveyor belt
            c.RoundRect(0, 0, 256, 32, 16, OUTLINE);
            c.RoundRect(4, 4, 248, 24, 12, Hex("#4A4E5A"));
            // Eight arrowheads, 32 pixels apart, point to the right.
            for (float x = 16; x < 256; x += 32) c.Polygon({{x, 9}, {x + 10, 16}, {x, 23}}, Hex("#F2C14E"));
            Save(c, base + "Conveyor.png");
        }
    }
}

// Backdrop pieces. Shapes may run past the canvas, since Fill cuts them at the edge; the ground
// and the hills rely on this.
void Environment() {
    {
        Canvas c(64, 512);
        c.VerticalGradient(Hex("#7EC8FF"), Hex("#D8F1FF"));
        Save(c, "Sprites/Env/Sky.png");
    }
    {
        Canvas c(512, 128);  // grass over earth, tiles horizontally
        // The strips overrun both sides, so the left and right columns are fully covered and match
        // when tiles stand side by side.
        c.RoundRect(-20, 0, 552, 160, 0, Hex("#7A5532"));
        c.RoundRect(-20, 0, 552, 40, 0, Hex("#5CC45A"));
        // Each tuft spans 2 to 30 of its 32-pixel cell, so none is cut at the seam. The pebbles
        // also keep clear of both edges, which any new one must do as well.
        for (float x = 0; x < 512; x += 32) c.Circle(x + 16, 38, 14, Hex("#5CC45A"));
        for (float x = 10; x < 512; x += 64)
            c.Circle(x, 90, 6, Hex("#8C6640")), c.Circle(x + 30, 110, 4, Hex("#6B4A2A"));
        Save(c, "Sprites/Env/Ground.png");
    }
    {
        Canvas c(256, 128);
        for (auto [x, y, r] : {std::tuple{70.f, 80.f, 44.f}, {130.f, 60.f, 56.f}, {190.f, 84.f, 40.f}})
            c.Circle(x, y, r, WHITE);
        // The flat bar fills the gaps under the three puffs and gives the cloud a level base.
        c.RoundRect(40, 80, 180, 44, 22, WHITE);
        Save(c, "Sprites/Env/Cloud.png");
    }
    {
        Canvas c(512, 192);  // distant hills
        // The centres lie below the canvas, so only the tops of the ellipses show, at y = 80 and y
        // = 100.
        c.Ellipse(140, 200, 200, 120, Hex("#9ED98E"));
        c.Ellipse(380, 210, 220, 110, Hex("#8BCF7C"));
        Save(c, "Sprites/Env/Hills.png");
    }
    {
        Canvas c(160, 256);  // a round tree
        c.RoundRect(68, 140, 24, 112, 8, OUTLINE);
        c.RoundRect(72, 140, 16, 108, 6, Hex("#8C5D30"));
        c.Circle(80, 90, 76, OUTLINE);
        c.Circle(80, 90, 70, Hex("#4FB153"));
        c.Circle(56, 66, 22, Hex("#6CCB6A"));
        Save(c, "Sprites/Env/Tree.png");
    }
}

// Gives `draw` a clear 128 x 128 canvas and saves the result, so the callbacks below share that
// coordinate range. The file name is the given name with "Icon" in front.
void Icon(const std::string& name, const std::function<void(Canvas&)>& draw) {
    Canvas c(128, 128);
    draw(c);
    Save(c, "Sprites/UI/Icon" + name + ".png");
}

void Ui() {
    const struct {
        const char* name;
        const char* color;
    } buttons[] = {{"Green", "#4CD964"},
                   {"Blue", "#3D8BFF"},
                   {"Red", "#FF4D4D"},
                   {"Yellow", "#FFC83D"},
                   {"Gray", "#A7AFBA"}};
    for (const auto& b : buttons) {
        Canvas c(384, 144);
        const Rgba col = Hex(b.color);
        // The face ends at y = 118 and the darker plate at 132, which leaves a 14-pixel lip below,
        // so the button looks raised. The outline reaches on to 144.
        c.RoundRect(0, 8, 384, 136, 40, OUTLINE);
        c.RoundRect(8, 14, 368, 118, 34, Darker(col, 0.25f));
        c.RoundRect(8, 8, 368, 110, 34, col);
        c.RoundRect(28, 18, 328, 30, 15, Lighter(col, 0.35f));
        Save(c, std::string("Sprites/UI/Button") + b.name + ".png");
    }
    {
        Canvas c(512, 512);
        c.RoundRect(0, 0, 512, 512, 48, OUTLINE);
        c.RoundRect(10, 10, 492, 492, 40, Hex("#FFF6E5"));
        c.RoundRect(10, 10, 492, 90, 40, Hex("#FFB347"));
        // The header above is rounded at its lower corners too; this square strip over its lower
        // 40 pixels fills them, so the band ends in a straight line at y = 100.
        c.RoundRect(10, 60, 492, 40, 0, Hex("#FFB347"));
        Save(c, "Sprites/UI/Panel.png");
    }
    {
        Canvas c(512, 64);
        c.RoundRect(0, 0, 512, 64, 32, OUTLINE);
        c.RoundRect(6, 6, 500, 52, 26, Hex("#3A3550"));
        Save(c, "Sprites/UI/HealthBack.png");
        Canvas f(512, 64);
        // The fill has the same size as its back plate but no outline of its own.
        f.RoundRect(0, 0, 512, 64, 26, WHITE);
        f.RoundRect(0, 0, 512, 22, 11, Hex("#FFFFFFCC"));
        Save(f, "Sprites/UI/HealthFill.png");
    }
    {
        Canvas c(64, 64);
        // Radius 31 in a half size of 32 keeps the smooth edge from being cut off.
        c.Circle(32, 32, 31, WHITE);
        Save(c, "Sprites/UI/Circle.png");
        Canvas s(16, 16);
        s.RoundRect(0, 0, 16, 16, 0, WHITE);
        Save(s, "Sprites/UI/Square.png");
    }
    Icon("Play", [](Canvas& c) { c.Polygon({{36, 20}, {108, 64}, {36, 108}}, WHITE); });
    Icon("Next", [](Canvas& c) {
        c.Polygon({{24, 24}, {72, 64}, {24, 104}}, WHITE);
        c.Polygon({{64, 24}, {112, 64}, {64, 104}}, WHITE);
    });
    Icon("Back", [](Canvas& c) {
        c.Polygon({{20, 64}, {64, 24}, {64, 48}, {108, 48}, {108, 80}, {64, 80}, {64, 104}}, WHITE);
    });
    Icon("Retry", [](Canvas& c) {
        // The arc covers 1.65 pi and leaves its gap on the left; the arrowhead sits over the end
        // at -0.9 pi.
        c.Arc(64, 64, 28, 44, -0.9f * PI, 0.75f * PI, WHITE);
        c.Polygon({{16, 30}, {50, 26}, {34, 58}}, WHITE);
    });
    Icon("Settings", [](Canvas& c) {
        // Eight spokes, 45 degrees apart, reach from the centre past the disc drawn next, so only
        // their round ends stand out as teeth.
        for (int i = 0; i < 8; ++i) {
            const float a = i * PI / 4;
            c.Capsule(64, 64, 64 + std::cos(a) * 50, 64 + std::sin(a) * 50, 11, WHITE);
        }
        c.Circle(64, 64, 38, WHITE);
        c.Circle(64, 64, 16, Hex("#00000000"));
    });
    Icon("Sound", [](Canvas& c) {
        c.Polygon({{16, 48}, {40, 48}, {70, 20}, {70, 108}, {40, 80}, {16, 80}}, WHITE);
        c.Arc(72, 64, 18, 28, -0.3f * PI, 0.3f * PI, WHITE);
        c.Arc(72, 64, 36, 46, -0.3f * PI, 0.3f * PI, WHITE);
    });
    Icon("Music", [](Canvas& c) {
        c.Capsule(50, 30, 50, 96, 7, WHITE);
        c.Capsule(96, 20, 96, 86, 7, WHITE);
        c.Polygon({{46, 22}, {100, 10}, {100, 34}, {46, 46}}, WHITE);
        c.Ellipse(38, 98, 18, 14, WHITE);
        c.Ellipse(84, 88, 18, 14, WHITE);
    });
    Icon("Vibration", [](Canvas& c) {
        c.RoundRect(40, 16, 48, 96, 12, WHITE);
        for (float s : {-1.0f, 1.0f}) {
            c.Capsule(64 + s * 38, 40, 64 + s * 38, 88, 5, WHITE);
            c.Capsule(64 + s * 52, 50, 64 + s * 52, 78, 5, WHITE);
        }
    });
    Icon("Close", [](Canvas& c) {
        c.Capsule(32, 32, 96, 96, 12, WHITE);
        c.Capsule(96, 32, 32, 96, 12, WHITE);
    });
    Icon("Star", [](Canvas& c) {
        std::vector<Point> p;
        for (int i = 0; i < 10; ++i) {
            // Starts straight up and turns 36 degrees a step, switching between radius 58 and 26.
            // The centre is at y = 68 because the lower points reach less far down: the star spans
            // about 10 to 115.
            const float a = -PI / 2 + i * PI / 5, r = i % 2 ? 26.0f : 58.0f;
            p.push_back({64 + std::cos(a) * r, 68 + std::sin(a) * r});
        }
        c.Polygon(p, WHITE);
    });
    Icon("Language", [](Canvas& c) {
        // From -pi to pi the arc is a full ring.
        c.Arc(64, 64, 42, 52, -PI, PI, WHITE);
        c.Capsule(64, 14, 64, 114, 5, WHITE);
        c.Capsule(14, 64, 114, 64, 5, WHITE);
        c.Arc(64, 64, 18, 26, -PI, PI, WHITE);
    });
    Icon("NoInternet", [](Canvas& c) {
        c.Arc(64, 96, 60, 72, -0.8f * PI, -0.2f * PI, WHITE);
        c.Arc(64, 96, 36, 48, -0.8f * PI, -0.2f * PI, WHITE);
        c.Circle(64, 96, 10, WHITE);
        // The slash is drawn last so that it crosses the white waves.
        c.Capsule(20, 20, 108, 108, 7, Hex("#FF4D4D"));
    });
    Icon("Shield", [](Canvas& c) {
        c.Polygon({{64, 12}, {108, 28}, {100, 80}, {64, 116}, {28, 80}, {20, 28}}, WHITE);
    });
}

void Effects() {
    {
        Canvas c(128, 128);  // a soft smoke puff
        // Going from large to small, the discs pile up towards the middle: the outer ring has an
        // alpha of 0.16, the centre 1 - 0.84^6, about 0.65.
        for (int i = 6; i >= 1; --i) c.Circle(64, 64, 10.0f * i, Rgba{1, 1, 1, 0.16f});
        Save(c, "Sprites/FX/Smoke.png");
    }
    {
        Canvas c(64, 64);  // a four-point spark
        c.Polygon({{32, 0}, {38, 26}, {64, 32}, {38, 38}, {32, 64}, {26, 38}, {0, 32}, {26, 26}}, WHITE);
        Save(c, "Sprites/FX/Spark.png");
    }
    {
        // A pointing hand, fingertip at the top centre, for the drop hint.
        Canvas c(150, 190);
        const Rgba skin = Hex("#FFE2C6");
        // The same hand is drawn twice, first 7 pixels larger in the outline colour, then at true
        // size. As the whole outline comes first, no dark lines show where fingers and palm
        // overlap.
        const auto hand = [&](float grow, const Rgba& col) {
            c.Capsule(62, 24, 62, 110, 15 + grow, col);                                       // index finger
            c.RoundRect(36 - grow, 84 - grow, 88 + 2 * grow, 84 + 2 * grow, 28 + grow, col);  // palm
            // The three folded fingers stand 14 pixels apart but are 22 wide, so they merge into
            // one shape with a wavy top.
            for (int i = 0; i < 3; ++i) c.Capsule(84 + i * 14.0f, 92, 88 + i * 14.0f, 118, 11 + grow, col);
            c.Capsule(40, 128, 18, 104, 12 + grow, col);  // thumb
        };
        hand(7, OUTLINE);
        hand(0, skin);
        c.Capsule(54, 178, 110, 178, 6, Rgba{0.17f, 0.15f, 0.25f, 0.35f});  // the cuff's shadow
        Save(c, "Sprites/UI/Hand.png");
    }
    {
        Canvas c(128, 128);  // a hit flash
        c.Polygon({{64, 4},
                   {76, 44},
                   {120, 30},
                   {86, 64},
                   {122, 100},
                   {76, 84},
                   {64, 124},
                   {52, 84},
                   {8, 100},
                   {42, 64},
                   {6, 30},
                   {52, 44}},
                  Hex("#FFE066"));
        c.Circle(64, 64, 22, WHITE);
        Save(c, "Sprites/FX/Hit.png");
    }
}

}  // namespace

int DrawAll(const std::string& root) {
    g_root = root;
    // The count starts again at zero, so a second call does not include the sprites of the first.
    g_written = 0;
    // Two teams, six ranks and two families make 24 ball-men; the badges carry no team colour and
    // are drawn once per rank.
    for (const auto& t : TEAMS)
        for (int rank = 1; rank <= 6; ++rank) {
            Ballman(t, rank, false);
            Ballman(t, rank, true);
        }
    for (int rank = 1; rank <= 6; ++rank) RankBadge(rank);
    Weapons();
    Towers();
    Environment();
    Ui();
    Effects();
    // These modules do not touch the shared counter, so their results are added here; leaving one
    // out would still write its files but make the total too low.
    g_written += DrawFlags(root);
    g_written += DrawPanelArt(root);
    g_written += DrawUiArt(root);
    g_written += DrawTowerFronts(root);
    g_written += DrawScenery(root);
    return g_written;
}

}  // namespace art
