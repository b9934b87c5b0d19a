#pragma once

#include "engine/render/Image.h"

namespace engine {

// Reads the currently bound framebuffer back into an Image. Shared by the offscreen and window
// backends and usable on the web too, since it only needs core GL ES 3.0.
class FramebufferCapture {
public:
    static Image Read(int width, int height);
};

}  // namespace engine
