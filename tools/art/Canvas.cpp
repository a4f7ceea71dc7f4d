/*
 * Rasterises flat shapes into a float buffer and writes it out as a PNG. A shape method hands Fill
 * a bounding box and an inside test; Fill turns the test into coverage per pixel, and Blend lays
 * the colour over what is there, so the order of calls is the order of paint. Colours arrive with
 * straight alpha and are stored multiplied by it, which lets Draw and ClipRoundRect work on the
 * stored values directly; SavePng divides the alpha out again.
 */
#include "Canvas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {

Rgba Hex(const char* text) {
    // Alpha starts at 255 so that a six-digit colour, which fills only three of the fields, comes
    // out opaque.
    unsigned r = 0, g = 0, b = 0, a = 255;
    const int n = std::sscanf(text, "#%02x%02x%02x%02x", &r, &g, &b, &a);
    // Text with fewer than three readable channels gives opaque magenta instead of an error.
    if (n < 3) return {1, 0, 1, 1};
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba Darker(const Rgba& c, float k) { return {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k), c.a}; }
Rgba Lighter(const Rgba& c, float k) { return Mix(c, {1, 1, 1, c.a}, k); }

Canvas::Canvas(int width, int height)
    : _w(width), _h(height), _px(static_cast<size_t>(width * height * 4), 0.0f) {}

void Canvas::Blend(int x, int y, const Rgba& c, float coverage) {
    if (x < 0 || y < 0 || x >= _w || y >= _h || coverage <= 0) return;
    float* p = &_px[static_cast<size_t>((y * _w + x) * 4)];
    // Coverage scales the alpha: a half-transparent colour on a half-covered pixel gets 0.5 * 0.5
    // = 0.25 and keeps 75% of what was there.
    const float a = c.a * coverage;
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

template <class Inside>
void Canvas::Fill(float x0, float y0, float x1, float y1, const Rgba& c, Inside inside) {
    // The box is widened by a pixel and cut to the canvas. A shape far outside leaves an empty
    // range, so nothing is drawn.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(_w - 1, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(_h - 1, static_cast<int>(std::ceil(y1)) + 1);
    constexpr int S = 4;
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            int hits = 0;
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on both axes; 8 hits of 16
            // give coverage 0.5.
            for (int sy = 0; sy < S; ++sy)
                for (int sx = 0; sx < S; ++sx)
                    if (inside(x + (sx + 0.5f) / S, y + (sy + 0.5f) / S)) ++hits;
            if (hits) Blend(x, y, c, hits / float(S * S));
        }
    }
}

void Canvas::Circle(float cx, float cy, float r, const Rgba& c) { Ellipse(cx, cy, r, r, c); }

void Canvas::Ellipse(float cx, float cy, float rx, float ry, const Rgba& c) {
    Fill(cx - rx, cy - ry, cx + rx, cy + ry, c, [=](float x, float y) {
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    });
}

void Canvas::RoundRect(float x, float y, float w, float h, float radius, const Rgba& c) {
    // Capping at half the shorter side keeps the clamp bounds below in order, since std::clamp
    // needs low <= high.
    radius = std::min({radius, w / 2, h / 2});
    Fill(x, y, x + w, y + h, c, [=](float px, float py) {
        if (px < x || px > x + w || py < y || py > y + h) return false;
        // (qx, qy) is the nearest point of the rectangle shrunk by `radius`. Beside a corner the
        // distance to it traces the round edge; with radius 0 it is zero and the shape is a plain
        // rectangle.
        const float qx = std::clamp(px, x + radius, x + w - radius);
        const float qy = std::clamp(py, y + radius, y + h - radius);
        const float dx = px - qx, dy = py - qy;
        return dx * dx + dy * dy <= radius * radius;
    });
}

void Canvas::Polygon(const std::vector<Point>& pts, const Rgba& c) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const auto& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Fill(x0, y0, x1, y1, c, [&](float x, float y) {
        bool in = false;
        // Even-odd rule: an edge that crosses the row to the right of the sample flips `in`. `j`
        // trails `i` from the last point, which closes the outline. Horizontal edges fail the
        // first test, so the division never meets zero.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            if ((pts[i].y > y) != (pts[j].y > y) &&
                x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
        }
        return in;
    });
}

void Canvas::Capsule(float x0, float y0, float x1, float y1, float radius, const Rgba& c) {
    Fill(std::min(x0, x1) - radius, std::min(y0, y1) - radius, std::max(x0, x1) + radius,
         std::max(y0, y1) + radius, c, [=](float x, float y) {
             const float vx = x1 - x0, vy = y1 - y0;
             const float len2 = vx * vx + vy * vy;
             // `t` is the nearest position along the segment. Clamping it makes the round caps,
             // and a segment of zero length becomes a disc.
             float t = len2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / len2 : 0;
             t = std::clamp(t, 0.0f, 1.0f);
             const float dx = x - (x0 + vx * t), dy = y - (y0 + vy * t);
             return dx * dx + dy * dy <= radius * radius;
         });
}

void Canvas::Arc(float cx, float cy, float r0, float r1, float a0, float a1, const Rgba& c) {
    Fill(cx - r1, cy - r1, cx + r1, cy + r1, c, [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float d2 = dx * dx + dy * dy;
        if (d2 < r0 * r0 || d2 > r1 * r1) return false;
        // atan2 gives -pi to pi, so the angle is raised by full turns until it reaches a0. With a0
        // = -0.9 pi and a1 = 0.75 pi, -0.95 pi becomes 1.05 pi and falls outside.
        float a = std::atan2(dy, dx);
        while (a < a0) a += 6.2831853f;
        return a <= a1;
    });
}

void Canvas::VerticalGradient(const Rgba& top, const Rgba& bottom) {
    for (int y = 0; y < _h; ++y) {
        const Rgba c = Mix(top, bottom, _h > 1 ? y / float(_h - 1) : 0);
        for (int x = 0; x < _w; ++x) Blend(x, y, c, 1.0f);
    }
}

void Canvas::ClipRoundRect(float x, float y, float w, float h, float radius) {
    radius = std::min({radius, w / 2, h / 2});
    auto inside = [=](float px, float py) {
        if (px < x || px > x + w || py < y || py > y + h) return false;
        const float qx = std::clamp(px, x + radius, x + w - radius);
        const float qy = std::clamp(py, y + radius, y + h - radius);
        const float dx = px - qx, dy = py - qy;
        return dx * dx + dy * dy <= radius * radius;
    };
    constexpr int S = 4;
    for (int py = 0; py < _h; ++py) {
        for (int px = 0; px < _w; ++px) {
            int hits = 0;
            for (int sy = 0; sy < S; ++sy)
                for (int sx = 0; sx < S; ++sx)
                    if (inside(px + (sx + 0.5f) / S, py + (sy + 0.5f) / S)) ++hits;
            const float k = hits / float(S * S);
            float* p = &_px[static_cast<size_t>((py * _w + px) * 4)];
            // All four channels shrink together because the colour is premultiplied; a pixel
            // outside the shape gets k = 0 and is cleared.
            for (int i = 0; i < 4; ++i) p[i] *= k;
        }
    }
}

void Canvas::Draw(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src._h; ++sy) {
        for (int sx = 0; sx < src._w; ++sx) {
            const int dx = x + sx, dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= _w || dy >= _h) continue;
            const float* s = &src._px[static_cast<size_t>((sy * src._w + sx) * 4)];
            float* d = &_px[static_cast<size_t>((dy * _w + dx) * 4)];
            // The source already carries its alpha, so it is added as it is and only the
            // destination fades.
            for (int i = 0; i < 4; ++i) d[i] = s[i] + d[i] * (1 - s[3]);
        }
    }
}

void Canvas::Stamp(const std::vector<float>& coverage, int w, int h, int x, int y, const Rgba& c) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) Blend(x + i, y + j, c, coverage[static_cast<size_t>(j * w + i)]);
}

bool Canvas::SavePng(const std::string& path) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, _w, _h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    auto* out = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < _h; ++y) {
        for (int x = 0; x < _w; ++x) {
            const float* p = &_px[static_cast<size_t>((y * _w + x) * 4)];
            uint8_t* q = out + y * s->pitch + x * 4;
            const float a = p[3];
            auto byte = [](float v) {
                return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            // PNG holds straight alpha, so the colour is divided by it; a fully transparent pixel
            // has nothing to divide by and is written as black.
            q[0] = byte(a > 0 ? p[0] / a : 0);
            q[1] = byte(a > 0 ? p[1] / a : 0);
            q[2] = byte(a > 0 ? p[2] / a : 0);
            q[3] = byte(a);
        }
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace art
