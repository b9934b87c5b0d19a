#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// An RGBA8 picture in memory, top row first (the order of PNG files and of screen coordinates people
// read), so tests and screenshots need no mental flip.
class Image {
public:
    Image() = default;
    Image(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Out-of-range coordinates read as transparent black and writes are ignored, so callers that probe
    // near edges need no bounds checks of their own.
    Rgba8 Pixel(int x, int yFromTop) const;
    void SetPixel(int x, int yFromTop, Rgba8 color);

    const std::vector<std::uint8_t>& Data() const { return pixels_; }
    std::vector<std::uint8_t>& Data() { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
