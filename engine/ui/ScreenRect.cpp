/*
 * Overlap and bounding box of two rectangles, computed from their edges, with empty results and
 * empty inputs handled apart.
 */
#include "ScreenRect.h"

#include <algorithm>

namespace engine {

ScreenRect ScreenRect::Intersect(const ScreenRect& other) const {
    const float left = std::max(x, other.x);
    const float bottom = std::max(y, other.y);
    const float right = std::min(Right(), other.Right());
    const float top = std::min(Top(), other.Top());
    // Rectangles that merely touch do not meet: spans 0 to 10 and 10 to 20 give left 10, right 10.
    if (right <= left || top <= bottom)
        return ScreenRect{x, y, 0.0f, 0.0f};
    return ScreenRect{left, bottom, right - left, top - bottom};
}

ScreenRect ScreenRect::Union(const ScreenRect& other) const {
    // Otherwise an empty rectangle's corner would still stretch the result.
    if (Empty())
        return other;
    if (other.Empty())
        return *this;
    const float left = std::min(x, other.x);
    const float bottom = std::min(y, other.y);
    return ScreenRect{left, bottom, std::max(Right(), other.Right()) - left,
                      std::max(Top(), other.Top()) - bottom};
}

}  // namespace engine
