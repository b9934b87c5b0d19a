/*
 * Copies the bound framebuffer's pixels into a temporary buffer, then writes its rows in reverse
 * order into the image.
 */
#include "engine/render/FramebufferCapture.h"

#include <cstring>

#include "engine/render/GlHeaders.h"

namespace engine {

Image FramebufferCapture::Read(int width, int height) {
    Image image(width, height);
    // A zero or negative size returns here, before GL is called.
    if (image.Empty())
        return image;
    std::vector<std::uint8_t> rows(image.Data().size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL returns the bottom row first; Image keeps the top row first.
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With height 3, GL row 0 lands in image row 2.
        std::memcpy(image.Data().data() + static_cast<size_t>(height - 1 - y) * stride,
                    rows.data() + static_cast<size_t>(y) * stride, stride);
    }
    return image;
}

}  // namespace engine
