/*
 * Paints pictures in software by measuring pixel centres against distance functions, then writes
 * them out as PNG. A caller builds a Distance from the shape functions and a Paint, and hands both
 * to Fill, which turns distance into coverage and passes covered pixels to Blend. Shapes and
 * paints are closures holding copies of their inputs, so they nest freely and outlive the call
 * that made them. Later fills lie over earlier ones, so call order is stacking order.
 */
#include "Canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace picturegen {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

// Colours are weighted by alpha, added, then divided by the resulting alpha. Half-covered white
// over an empty pixel gives alpha 0.5 and colour 0.5 / 0.5 = 1, so soft edges don't darken. x and
// y must lie inside the picture: the index isn't checked.
void Canvas::Blend(int x, int y, const Rgba& color, float coverage) {
    Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
    const float sa = std::clamp(color.a * coverage, 0.0f, 1.0f);
    const float outA = sa + d.a * (1.0f - sa);
    // Keeps two empty layers from dividing 0 by 0 below.
    if (outA <= 1e-6f) {
        d = Rgba{0, 0, 0, 0};
        return;
    }
    d.r = (color.r * sa + d.r * d.a * (1.0f - sa)) / outA;
    d.g = (color.g * sa + d.g * d.a * (1.0f - sa)) / outA;
    d.b = (color.b * sa + d.b * d.a * (1.0f - sa)) / outA;
    d.a = outA;
}

void Canvas::Fill(const Distance& shape, const Paint& paint, float softness) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // The ramp is centred on the edge: at softness 1, distance -0.5 gives 1, 0 gives 0.5
            // and 0.5 gives 0. Softness 6 spreads it from -3 to 3. Softness must be above zero.
            const float coverage = std::clamp(0.5f - shape(px, py) / softness, 0.0f, 1.0f);
            if (coverage > 0.0f)
                Blend(x, y, paint(px, py), coverage);
        }
    }
}

void Canvas::Fill(const Distance& shape, const Rgba& color, float softness) {
    Fill(shape, paint::Solid(color), softness);
}

bool Canvas::SavePng(const std::string& path) const {
    std::vector<std::uint8_t> bytes(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba& p = pixels_[i];
        // Fully transparent pixels all become one value, which compresses far better.
        const bool clear = p.a < 0.5f / 255.0f;
        const float values[4] = {clear ? 0 : p.r, clear ? 0 : p.g, clear ? 0 : p.b, p.a};
        for (int c = 0; c < 4; ++c)
            bytes[i * 4 + c] =
                static_cast<std::uint8_t>(std::lround(std::clamp(values[c], 0.0f, 1.0f) * 255.0f));
    }
    return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
}

namespace shape {

Distance Circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Distance RoundedBox(float cx, float cy, float halfWidth, float halfHeight, float cornerRadius) {
    return [=](float x, float y) {
        // Measured from a core box shrunk by the corner radius. With half sizes 20 x 10 and radius
        // 4, the middle of the right side has qx 4, qy -6 and distance 4 + 0 - 4 = 0; the centre
        // gets 0 - 6 - 4 = -10.
        const float qx = std::fabs(x - cx) - (halfWidth - cornerRadius);
        const float qy = std::fabs(y - cy) - (halfHeight - cornerRadius);
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - cornerRadius;
    };
}

Distance Polygon(std::vector<float> points) {
    return [points](float x, float y) {
        const size_t n = points.size() / 2;
        float best = 1e30f;
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float ax = points[2 * i], ay = points[2 * i + 1];
            const float bx = points[2 * j], by = points[2 * j + 1];
            const float ex = bx - ax, ey = by - ay;
            const float wx = x - ax, wy = y - ay;
            const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
            // Even-odd test: each edge crossed to the right of the point flips the state.
            // Comparing both ends the same way counts a shared corner consistently and skips level
            // edges, so by - ay is never zero here.
            if ((ay > y) != (by > y) && x < (bx - ax) * (y - ay) / (by - ay) + ax)
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

Distance Star(float cx, float cy, int tips, float outer, float inner, float turnDegrees) {
    std::vector<float> points;
    const float turn = turnDegrees * 3.14159265f / 180.0f;
    for (int i = 0; i < tips * 2; ++i) {
        const float radius = (i % 2 == 0) ? outer : inner;
        // Starts at the top, since -90 degrees points up with y down; a positive turn goes
        // clockwise.
        const float angle = turn - 3.14159265f / 2.0f + i * 3.14159265f / tips;
        points.push_back(cx + radius * std::cos(angle));
        points.push_back(cy + radius * std::sin(angle));
    }
    return Polygon(points);
}

Distance Segment(float ax, float ay, float bx, float by, float radius) {
    return [=](float x, float y) {
        const float ex = bx - ax, ey = by - ay;
        // The tiny term makes a segment of zero length a disc instead of 0 / 0.
        const float t = std::clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey + 1e-9f), 0.0f, 1.0f);
        return std::hypot(x - ax - ex * t, y - ay - ey * t) - radius;
    };
}

Distance Grow(Distance s, float by) {
    return [s, by](float x, float y) { return s(x, y) - by; };
}

Distance Shift(Distance s, float dx, float dy) {
    // Moving the shape right means sampling it further left, hence the minus signs.
    return [s, dx, dy](float x, float y) { return s(x - dx, y - dy); };
}

Distance Union(Distance a, Distance b) {
    return [a, b](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Distance Subtract(Distance a, Distance cut) {
    return [a, cut](float x, float y) { return std::max(a(x, y), -cut(x, y)); };
}

Distance Intersect(Distance a, Distance b) {
    return [a, b](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

}  // namespace shape

namespace paint {

Paint Solid(const Rgba& color) {
    return [color](float, float) { return color; };
}

Paint Vertical(float top, float bottom, const Rgba& topColor, const Rgba& bottomColor) {
    return [=](float, float y) {
        return Mix(topColor, bottomColor, std::clamp((y - top) / (bottom - top), 0.0f, 1.0f));
    };
}

Paint Radial(float cx, float cy, float radius, const Rgba& inner, const Rgba& outer) {
    return [=](float x, float y) {
        return Mix(inner, outer, std::clamp(std::hypot(x - cx, y - cy) / radius, 0.0f, 1.0f));
    };
}

}  // namespace paint

Rgba Hex(const std::string& hex, float alpha) {
    const std::string digits = hex[0] == '#' ? hex.substr(1) : hex;
    // "#ff8000" reads as 0xff8000, giving red 1, green 128 / 255 and blue 0. Text without hex
    // digits reads as 0, black; alpha comes only from the parameter.
    const long value = std::strtol(digits.c_str(), nullptr, 16);
    return Rgba{((value >> 16) & 255) / 255.0f, ((value >> 8) & 255) / 255.0f, (value & 255) / 255.0f, alpha};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba WithAlpha(Rgba color, float alpha) {
    color.a = alpha;
    return color;
}

}  // namespace picturegen
