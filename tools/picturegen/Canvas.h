#pragma once

#include <functional>
#include <string>
#include <vector>

namespace picturegen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// A distance in pixels from a shape's edge at a point (image space, y down): negative inside.
using Distance = std::function<float(float x, float y)>;
// The colour a fill takes at a point.
using Paint = std::function<Rgba(float x, float y)>;

// An RGBA picture being painted, straight (not premultiplied) alpha, composited "over".
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Fills the inside of a shape, antialiased over `softness` pixels at its edge (more: a soft,
    // blurry edge, for shadows and glows).
    void Fill(const Distance& shape, const Paint& paint, float softness = 1.0f);
    void Fill(const Distance& shape, const Rgba& color, float softness = 1.0f);
    Rgba Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void SetPixel(int x, int y, const Rgba& color) { pixels_[static_cast<size_t>(y) * width_ + x] = color; }

    bool SavePng(const std::string& path) const;

private:
    void Blend(int x, int y, const Rgba& color, float coverage);

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

// Shapes, as distance functions in pixels.
namespace shape {
Distance Circle(float cx, float cy, float radius);
Distance RoundedBox(float cx, float cy, float halfWidth, float halfHeight, float cornerRadius);
// A polygon given as x, y pairs (any winding).
Distance Polygon(std::vector<float> points);
Distance Star(float cx, float cy, int tips, float outer, float inner, float turnDegrees = 0.0f);
Distance Segment(float ax, float ay, float bx, float by, float radius);
// Grows (positive) or shrinks a shape.
Distance Grow(Distance shape, float by);
Distance Shift(Distance shape, float dx, float dy);
Distance Union(Distance a, Distance b);
Distance Subtract(Distance a, Distance cut);
Distance Intersect(Distance a, Distance b);
}  // namespace shape

// Paints.
namespace paint {
Paint Solid(const Rgba& color);
Paint Vertical(float top, float bottom, const Rgba& topColor, const Rgba& bottomColor);
Paint Radial(float cx, float cy, float radius, const Rgba& inner, const Rgba& outer);
}  // namespace paint

Rgba Hex(const std::string& hex, float alpha = 1.0f);
Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba WithAlpha(Rgba color, float alpha);

}  // namespace picturegen
