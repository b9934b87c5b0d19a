#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

// A colour texture with a depth buffer to draw into at a size of its own: the 3D view drawn coarser
// than the screen, then stretched over it.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes the buffers anew when the size changes. False (logged once) when the GL cannot draw into
    // them; then the caller draws straight to the screen instead.
    bool EnsureSize(int width, int height);
    // Binds the framebuffer and sets the viewport to all of it.
    void Bind() const;
    const Texture* Color() const { return color_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Release();

    std::unique_ptr<Texture> color_;
    unsigned depth_ = 0;
    unsigned framebuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool failedOnce_ = false;
};

}  // namespace engine
