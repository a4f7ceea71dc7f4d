#pragma once
// A small anti-aliased rasteriser for flat cartoon art: filled shapes with coverage computed on
// a 4 x 4 grid per pixel, composited over RGBA.
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// "#RRGGBB" or "#RRGGBBAA".
Rgba Hex(const char* text);
Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba Darker(const Rgba& c, float k);
Rgba Lighter(const Rgba& c, float k);

struct Point {
    float x, y;
};

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return _w; }
    int height() const { return _h; }

    // Shapes in pixel coordinates, y down.
    void Circle(float cx, float cy, float r, const Rgba& c);
    void Ellipse(float cx, float cy, float rx, float ry, const Rgba& c);
    void RoundRect(float x, float y, float w, float h, float radius, const Rgba& c);
    void Polygon(const std::vector<Point>& pts, const Rgba& c);
    // A thick line with round caps.
    void Capsule(float x0, float y0, float x1, float y1, float radius, const Rgba& c);
    // An arc band between radii, from angle a0 to a1 (radians, 0 = +x, clockwise on screen).
    void Arc(float cx, float cy, float r0, float r1, float a0, float a1, const Rgba& c);
    // A vertical gradient over the whole canvas.
    void VerticalGradient(const Rgba& top, const Rgba& bottom);
    // Keeps only what lies inside the rounded rectangle (anti-aliased edge); the rest becomes
    // transparent. For art drawn edge to edge that must end in round corners.
    void ClipRoundRect(float x, float y, float w, float h, float radius);
    // Composites `src` over this canvas with its top-left corner at (x, y).
    void Draw(const Canvas& src, int x, int y);
    // Paints `c` through a coverage mask (`w` x `h` values in 0..1, row by row) whose top-left
    // corner lands at (x, y): how rasterised glyphs reach the canvas.
    void Stamp(const std::vector<float>& coverage, int w, int h, int x, int y, const Rgba& c);

    bool SavePng(const std::string& path) const;

private:
    template <class Inside>
    void Fill(float x0, float y0, float x1, float y1, const Rgba& c, Inside inside);
    void Blend(int x, int y, const Rgba& c, float coverage);

    int _w, _h;
    std::vector<float> _px;  // premultiplied RGBA
};

}  // namespace art
