#pragma once

#include <string>

#include "engine/render/Image.h"

namespace engine {

class Runtime;

// Renders a runtime's frame headless (EGL, no window or X server) into an offscreen target: plays
// `frames` frames at 1/60 s, drawing the last one, and keeps the picture. Used by
// `--headless --render OUT.png`, the render test and the benchmark.
class OffscreenShot {
public:
    // False, with a log line, when no EGL device with GL ES 3.0 is available.
    static bool Capture(Runtime& runtime, int frames, int width, int height, Image* picture);
    // Capture, then write the picture as a PNG.
    static bool CaptureToFile(Runtime& runtime, int frames, int width, int height, const std::string& path);
};

}  // namespace engine
