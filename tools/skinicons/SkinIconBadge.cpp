/*
 * Composes the badge pixel by pixel from back to front: a soft shadow, a white disc, then the
 * shrunk render in a slightly smaller disc, so that the white left showing forms the rim. Coverage
 * turns distances from the centre into alpha, Sample shrinks the render, and Over stacks the
 * layers.
 */
#include "SkinIconBadge.h"

#include <algorithm>
#include <cmath>

namespace skinicons {
namespace {

struct Linear {
    float r = 0, g = 0, b = 0, a = 0;
};

// Straight alpha "over" in 0..1 floats.
Linear Over(const Linear& top, const Linear& under) {
    const float a = top.a + under.a * (1.0f - top.a);
    // With both layers fully transparent the division below would be by zero.
    if (a <= 0.0f)
        return Linear{};
    // Colours are weighted by their share of the final alpha and divided by it again, because the
    // result is stored as straight alpha.
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
    return Linear{mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// 0 outside, 1 inside, a one-pixel ramp across the edge of a disc of `radius` (or a wider one).
float Coverage(float distance, float radius, float softness = 1.0f) {
    // For radius 10 and softness 1 this gives 1 at distance 9.5, 0.5 at 10 and 0 at 10.5.
    return std::clamp((radius - distance) / softness + 0.5f, 0.0f, 1.0f);
}

// Averages whole source pixels, rounding the box outwards. Shrinking 320 to 160 makes each box
// exactly 2 by 2. The render's own alpha is ignored.
Linear Sample(const engine::Image& render, float x0, float y0, float x1, float y1) {
    Linear sum;
    int count = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y) {
        for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) {
            const engine::Rgba8 p = render.Pixel(x, y);
            sum.r += p.r / 255.0f;
            sum.g += p.g / 255.0f;
            sum.b += p.b / 255.0f;
            ++count;
        }
    }
    if (count == 0)
        return Linear{0, 0, 0, 1};
    return Linear{sum.r / count, sum.g / count, sum.b / count, 1.0f};
}

}  // namespace

engine::Image MakeBadge(const engine::Image& render, int size) {
    engine::Image badge(size, size);
    const float centre = size * 0.5f;
    // The measures scale with the badge: at size 160 the disc's radius is 71.2, the rim 5.6 wide
    // and the shadow 4 lower.
    const float disc = size * 0.445f;
    const float rim = size * 0.035f;
    const float shadowDrop = size * 0.025f;
    // Taken from the width but used for both axes, which is why the render must be square.
    const float step = static_cast<float>(render.Width()) / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float distance = std::hypot(px - centre, py - centre);
            const float shadowDistance = std::hypot(px - centre, py - centre - shadowDrop);
            Linear pixel{0.1f, 0.15f, 0.25f, 0.35f * Coverage(shadowDistance, disc + rim, size * 0.04f)};
            pixel = Over(Linear{1, 1, 1, Coverage(distance, disc + rim)}, pixel);
            Linear inside = Sample(render, x * step, y * step, (x + 1) * step, (y + 1) * step);
            // Replaces the sample's opaque alpha, cutting the render to the inner disc.
            inside.a = Coverage(distance, disc);
            pixel = Over(inside, pixel);
            auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            badge.SetPixel(x, y, engine::Rgba8{byte(pixel.r), byte(pixel.g), byte(pixel.b), byte(pixel.a)});
        }
    }
    return badge;
}

}  // namespace skinicons
