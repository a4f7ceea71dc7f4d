/*
 * Draws the statistics as a PNG of 1200 by 760 pixels, with win rates as bars and median lengths
 * as lines over the same slots. Both scales share the height of the plot, and RateY and SecondsY
 * turn a value into a y that shrinks as the value grows. WriteChart paints from back to front, so
 * the tuned-length band and the grid come first and the bars, lines and axis go over them. The bar
 * loop also collects the points of the lines, which are drawn once all the bars are there.
 */
#include "BalanceChart.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Canvas.h"
#include "TinyFont.h"

namespace balance {

namespace {

constexpr int W = 1200, H = 760;
constexpr float LEFT = 110, RIGHT = 1090, TOP = 90, BOTTOM = 620;
constexpr float MAX_SECONDS = 160;

// A rate of 0 lands on y 620 and a rate of 1 on y 90; 0.9 gives 620 - 0.9 * 530 = 143.
float RateY(float rate) { return BOTTOM - rate * (BOTTOM - TOP); }
// Lengths beyond 160 s are held at the top edge so that a long level cannot leave the plot: 120 s
// gives 222.5, and 200 s gives 90 just as 160 s does.
float SecondsY(float s) { return BOTTOM - std::min(s, MAX_SECONDS) / MAX_SECONDS * (BOTTOM - TOP); }

void HLine(art::Canvas& c, float x0, float x1, float y, float width, const art::Rgba& color, bool dashed) {
    if (!dashed) {
        c.RoundRect(x0, y - width / 2, x1 - x0, width, 0, color);
        return;
    }
    // Dashes of 9 start every 16 units and the last is cut at x1: from 110 to 1090 it starts at
    // 1086 and is 4 long.
    for (float x = x0; x < x1; x += 16)
        c.RoundRect(x, y - width / 2, std::min(9.0f, x1 - x), width, 0, color);
}

}  // namespace

bool WriteChart(const std::string& pngPath, const std::vector<LevelStats>& levels, int seeds) {
    const art::Rgba ink = art::Hex("#2B2B33"), grid = art::Hex("#DADCE3"), blue = art::Hex("#3D7BE0"),
                    orange = art::Hex("#E8762C"), band = art::Hex("#E8762C22"), green = art::Hex("#2E9E5B");
    art::Canvas c(W, H);
    c.VerticalGradient(art::Hex("#FFFFFF"), art::Hex("#F3F4F8"));
    DrawText(c, LEFT, 24, "BALANCE: " + std::to_string(seeds) + " SEEDS PER LEVEL, BUILT-IN PLAYER", 3.5f,
             ink);

    // The length a level is tuned for, 30 to 120 s, behind everything.
    c.RoundRect(LEFT, SecondsY(120), RIGHT - LEFT, SecondsY(30) - SecondsY(120), 0, band);
    for (int i = 0; i <= 4; ++i) {
        const float y = RateY(0.25f * static_cast<float>(i));
        HLine(c, LEFT, RIGHT, y, 1.5f, grid, false);
        const std::string label = std::to_string(25 * i) + "%";
        DrawText(c, LEFT - 14 - TextWidth(label, 3), y - 10, label, 3, blue);
    }
    for (int s = 0; s <= 150; s += 30) {
        const float y = SecondsY(static_cast<float>(s));
        DrawText(c, RIGHT + 14, y - 10, std::to_string(s) + "S", 3, orange);
    }
    HLine(c, LEFT, RIGHT, RateY(0.9f), 2, green, true);
    HLine(c, LEFT, RIGHT, RateY(0.35f), 2, green, true);
    DrawText(c, RIGHT - TextWidth("90%", 2.5f) - 4, RateY(0.9f) - 22, "90%", 2.5f, green);
    DrawText(c, RIGHT - TextWidth("35%", 2.5f) - 4, RateY(0.35f) - 22, "35%", 2.5f, green);

    // One slot per level; in it a bar per style, side by side, and a median line per style.
    std::vector<int> levelNumbers;
    std::vector<std::string> styles;
    // Slots and styles are numbered by first appearance, so the order of `levels` decides their
    // order on the chart.
    for (const LevelStats& s : levels) {
        if (std::find(levelNumbers.begin(), levelNumbers.end(), s.level) == levelNumbers.end())
            levelNumbers.push_back(s.level);
        if (std::find(styles.begin(), styles.end(), s.style) == styles.end()) styles.push_back(s.style);
    }
    const art::Rgba barColors[] = {blue, art::Hex("#8E5CD9")};
    const art::Rgba lineColors[] = {orange, art::Hex("#C23B5A")};
    // Counting at least one level and one style keeps the divisions defined when `levels` is
    // empty.
    const size_t n = std::max<size_t>(levelNumbers.size(), 1);
    const float slot = (RIGHT - LEFT) / static_cast<float>(n);
    const size_t k = std::max<size_t>(styles.size(), 1);
    std::vector<std::vector<art::Point>> medians(k);
    for (const LevelStats& s : levels) {
        const auto i = static_cast<size_t>(std::find(levelNumbers.begin(), levelNumbers.end(), s.level) -
                                           levelNumbers.begin());
        const auto j = static_cast<size_t>(std::find(styles.begin(), styles.end(), s.style) - styles.begin());
        const float cx = LEFT + slot * (static_cast<float>(i) + 0.5f);
        // The bars of a slot fill 70% of it, centred on cx: 12 levels and two styles give slots of
        // about 81.7 and bars of about 28.6.
        const float bw = slot * 0.7f / static_cast<float>(k);
        const float bx = cx - slot * 0.35f + bw * static_cast<float>(j);
        const float top = RateY(s.winRate);
        c.RoundRect(bx + 1, top, bw - 2, BOTTOM - top, 3, barColors[j % 2]);
        const std::string pct = std::to_string(static_cast<int>(std::lround(100 * s.winRate)));
        DrawText(c, bx + bw / 2 - TextWidth(pct, 2) / 2, top - 18, pct, 2, barColors[j % 2]);
        if (j == 0) {
            const std::string label = std::to_string(s.level);
            DrawText(c, cx - TextWidth(label, 3) / 2, BOTTOM + 14, label, 3, ink);
        }
        // Points join in the order of `levels`, so each style's levels must come in ascending
        // order for its line to run from left to right.
        medians[j].push_back({cx, SecondsY(s.medianSeconds)});
    }
    for (size_t j = 0; j < k; ++j) {
        const art::Rgba& color = lineColors[j % 2];
        for (size_t i = 1; i < medians[j].size(); ++i)
            c.Capsule(medians[j][i - 1].x, medians[j][i - 1].y, medians[j][i].x, medians[j][i].y, 3, color);
        for (const art::Point& p : medians[j]) {
            // The larger white disc goes first and leaves a rim around the coloured one.
            c.Circle(p.x, p.y, 8, art::Hex("#FFFFFF"));
            c.Circle(p.x, p.y, 6, color);
        }
    }
    HLine(c, LEFT, RIGHT, BOTTOM, 2, ink, false);
    DrawText(c, (LEFT + RIGHT) / 2 - TextWidth("LEVEL", 3) / 2, BOTTOM + 46, "LEVEL", 3, ink);
    float x = LEFT;
    for (size_t j = 0; j < styles.size(); ++j) {
        std::string name = styles[j];
        // The font has capitals only, and the unsigned char keeps toupper away from negative
        // values, for which it is undefined.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char ch) { return std::toupper(ch); });
        const std::string bars = "BARS: WIN RATE " + name, line = "LINE: MEDIAN LENGTH " + name;
        DrawText(c, x, H - 50, bars, 2.5f, barColors[j % 2]);
        DrawText(c, x, H - 26, line, 2.5f, lineColors[j % 2]);
        x += std::max(TextWidth(bars, 2.5f), TextWidth(line, 2.5f)) + 50;
    }
    return c.SavePng(pngPath);
}

}  // namespace balance
