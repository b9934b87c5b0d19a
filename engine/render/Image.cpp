/*
 * Stores a picture as one packed byte array, four bytes per pixel, and turns bounds-checked
 * coordinates into offsets in it.
 */
#include "engine/render/Image.h"

#include <cstddef>

namespace engine {

// pixels_ is sized from the clamped members, so they must stay declared before it.
Image::Image(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Rgba8 Image::Pixel(int x, int yFromTop) const {
    if (x < 0 || yFromTop < 0 || x >= width_ || yFromTop >= height_)
        return {};
    // With width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(yFromTop) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Image::SetPixel(int x, int yFromTop, Rgba8 color) {
    if (x < 0 || yFromTop < 0 || x >= width_ || yFromTop >= height_)
        return;
    const std::size_t i = (static_cast<std::size_t>(yFromTop) * width_ + x) * 4;
    pixels_[i] = color.r;
    pixels_[i + 1] = color.g;
    pixels_[i + 2] = color.b;
    pixels_[i + 3] = color.a;
}

}  // namespace engine
