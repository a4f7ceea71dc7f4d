#include "BalanceChart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Canvas.h"
#include "TinyFont.h"

namespace balance {

namespace {

constexpr int W = 1200, H = 760;
constexpr float LEFT = 110, RIGHT = 1090, TOP = 90, BOTTOM = 620;
constexpr float MAX_SECONDS = 160;

float RateY(float rate) { return BOTTOM - rate * (BOTTOM - TOP); }
float SecondsY(float s) { return BOTTOM - std::min(s, MAX_SECONDS) / MAX_SECONDS * (BOTTOM - TOP); }

void HLine(art::Canvas& c, float x0, float x1, float y, float width, const art::Rgba& color, bool dashed) {
    if (!dashed) {
        c.RoundRect(x0, y - width / 2, x1 - x0, width, 0, color);
        return;
    }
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

    const size_t n = std::max<size_t>(levels.size(), 1);
    const float slot = (RIGHT - LEFT) / static_cast<float>(n);
    std::vector<art::Point> medians;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelStats& s = levels[i];
        const float cx = LEFT + slot * (static_cast<float>(i) + 0.5f);
        const float bw = slot * 0.56f;
        const float top = RateY(s.winRate);
        c.RoundRect(cx - bw / 2, top, bw, BOTTOM - top, 4, blue);
        const std::string pct = std::to_string(static_cast<int>(std::lround(100 * s.winRate)));
        DrawText(c, cx - TextWidth(pct, 2.5f) / 2, top - 22, pct, 2.5f, blue);
        const std::string label = std::to_string(s.level);
        DrawText(c, cx - TextWidth(label, 3) / 2, BOTTOM + 14, label, 3, ink);
        // The 90th percentile of the length, a whisker above the median.
        c.Capsule(cx, SecondsY(s.medianSeconds), cx, SecondsY(s.p90Seconds), 2, orange);
        c.Circle(cx, SecondsY(s.p90Seconds), 4, orange);
        medians.push_back({cx, SecondsY(s.medianSeconds)});
    }
    for (size_t i = 1; i < medians.size(); ++i)
        c.Capsule(medians[i - 1].x, medians[i - 1].y, medians[i].x, medians[i].y, 3, orange);
    for (const art::Point& p : medians) {
        c.Circle(p.x, p.y, 8, art::Hex("#FFFFFF"));
        c.Circle(p.x, p.y, 6, orange);
    }
    HLine(c, LEFT, RIGHT, BOTTOM, 2, ink, false);
    DrawText(c, (LEFT + RIGHT) / 2 - TextWidth("LEVEL", 3) / 2, BOTTOM + 46, "LEVEL", 3, ink);
    DrawText(c, LEFT, H - 36, "BARS: WIN RATE", 3, blue);
    DrawText(c, LEFT + 330, H - 36, "LINE: MEDIAN LENGTH (DOT ABOVE: 90%)", 3, orange);
    return c.SavePng(pngPath);
}

}  // namespace balance
