#pragma once

#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

// A headless GL ES 3.0 context (EGL, surfaceless: no X server or window) rendering into a
// framebuffer object of a fixed size. Used by tests, screenshots and server-side rendering.
class OffscreenContext {
public:
    // Whether an EGL device with GL ES 3.0 can be opened at all; `reason` says why not. Lets tests
    // skip on machines without one while still failing on real errors after that point.
    static bool IsAvailable(std::string* reason);
    // Null, with an error log line, on failure. The new context is current and its target bound.
    // `samples` > 0 renders multisampled (as a phone's window usually is) and resolves on read.
    static std::unique_ptr<OffscreenContext> Create(int width, int height, int samples = 0);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    void MakeCurrent();
    // Binds the colour+depth target and sets the viewport to cover it.
    void Bind();
    bool Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }
    // RGBA8, top row first.
    Image ReadPixels();
    std::string Description() const;

private:
    OffscreenContext() = default;
    bool CreateTarget(int width, int height, int samples);
    void ReleaseTarget();

    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthBuffer_ = 0;
    unsigned resolveFramebuffer_ = 0;  // single-sampled copy for reading back a multisampled target
    unsigned resolveColorBuffer_ = 0;
    int samples_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
