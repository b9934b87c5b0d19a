#pragma once

#include "engine/core/Math.h"

namespace engine {

// A rectangle on the screen in pixels, origin at the bottom-left and y up (as pointer positions and
// ScreenCanvas use them).
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float Right() const { return x + width; }
    float Top() const { return y + height; }
    Vec2 Center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }
    // Edges count as inside on the left and bottom only, so neighbouring cells never both hold a point.
    bool Contains(const Vec2& point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    // No pixels (also a NaN size).
    bool Empty() const { return !(width > 0.0f) || !(height > 0.0f); }
    // The overlap of two rectangles (empty, at this one's corner, when they do not meet).
    ScreenRect Intersect(const ScreenRect& other) const;
    // The smallest rectangle holding both (an empty one holds nothing).
    ScreenRect Union(const ScreenRect& other) const;
    bool operator==(const ScreenRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

}  // namespace engine
