#pragma once

#include <memory>

#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {

// A colour texture with a depth buffer to draw into at a size of its own: the 3D view drawn coarser
// than the screen, then stretched over it. With several samples the drawing goes into multisampled
// buffers and Resolve() brings it into the texture.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes the buffers anew when the size or the sample count changes (`samples` is clamped to what
    // the GL offers; 1 or less: no multisampling). False (logged once) when the GL cannot draw into
    // them; then the caller draws straight to the screen instead.
    bool EnsureSize(int width, int height, int samples = 1);
    // Binds the framebuffer to draw into and sets the viewport to all of it.
    void Bind() const;
    // After drawing into a multisampled target: the samples averaged into the colour texture.
    void Resolve() const;
    // Covers the whole bound framebuffer of `width` x `height` with the colour texture, stretched with
    // bilinear filtering, replacing what was there (no blending, no depth): nothing under it needs
    // clearing first.
    void DrawStretched(int width, int height);
    // Covers the whole bound framebuffer with the colour texture pixel for pixel, its edges smoothed
    // (ShaderSources' kSmoothFragment): what multisampling would give, for one pass over the pixels
    // instead of four samples of everything. A framebuffer of another size gets DrawStretched.
    void DrawSmoothed(int width, int height);
    const Texture* Color() const { return color_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }

private:
    void Release();
    bool MakeMultisampled(int width, int height, int samples);
    // Draws one triangle over the framebuffer with `program` (built on first use) reading the
    // colour texture; false when the program cannot be built.
    bool DrawCovering(ShaderProgram& program, const char* name, const char* fragmentSource, int width,
                      int height);

    std::unique_ptr<Texture> color_;
    unsigned depth_ = 0;
    unsigned framebuffer_ = 0;
    // Multisampled drawing: colour and depth renderbuffers, resolved into framebuffer_'s texture.
    unsigned multisampleFramebuffer_ = 0;
    unsigned multisampleColor_ = 0;
    unsigned multisampleDepth_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 1;
    bool failedOnce_ = false;
    ShaderProgram stretch_;
    ShaderProgram smooth_;
    unsigned emptyVertexArray_ = 0;
    bool stretchFailed_ = false;
    bool smoothFailed_ = false;
};

}  // namespace engine
