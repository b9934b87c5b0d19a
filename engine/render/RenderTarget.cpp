/*
 * Draws a 3D view into an offscreen texture and then copies it over whichever framebuffer the
 * caller has bound. EnsureSize has to succeed before Bind, and for a multisampled target Resolve
 * has to run before DrawStretched or DrawSmoothed, because those read the texture and not the
 * sample buffers. The size and sample count are stored only once the buffers are complete, so they
 * describe what really exists. The two covering draws build their shaders on first use and
 * remember a failure instead of trying again.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/ShaderSources.h"

namespace engine {

RenderTarget::~RenderTarget() {
    Release();
    if (emptyVertexArray_ != 0)
        glDeleteVertexArrays(1, &emptyVertexArray_);
}

// Brings the size-dependent state back to that of a new object. The shaders, the empty vertex
// array and the failure flags do not depend on the size, so they survive a rebuild.
void RenderTarget::Release() {
    if (framebuffer_ != 0)
        glDeleteFramebuffers(1, &framebuffer_);
    if (depth_ != 0)
        glDeleteRenderbuffers(1, &depth_);
    if (multisampleFramebuffer_ != 0)
        glDeleteFramebuffers(1, &multisampleFramebuffer_);
    if (multisampleColor_ != 0)
        glDeleteRenderbuffers(1, &multisampleColor_);
    if (multisampleDepth_ != 0)
        glDeleteRenderbuffers(1, &multisampleDepth_);
    framebuffer_ = 0;
    depth_ = 0;
    multisampleFramebuffer_ = 0;
    multisampleColor_ = 0;
    multisampleDepth_ = 0;
    color_.reset();
    width_ = 0;
    height_ = 0;
    samples_ = 1;
}

// Leaves its own framebuffer bound; EnsureSize puts the caller's back. The handles go straight
// into members, so after a failure Release can delete whatever was made.
bool RenderTarget::MakeMultisampled(int width, int height, int samples) {
    glGenRenderbuffers(1, &multisampleColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, multisampleColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &multisampleDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, multisampleDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &multisampleFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampleColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, multisampleDepth_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool RenderTarget::EnsureSize(int width, int height, int samples) {
    if (width <= 0 || height <= 0)
        return false;
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request for 8 samples where the GL offers 4 becomes 4, and 0 becomes 1. Clamping before
    // the comparison below keeps an oversized request from rebuilding the buffers on each call.
    samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
    if (framebuffer_ != 0 && width == width_ && height == height_ && samples == samples_)
        return true;
    Release();
    GLint previous = 0;
    // Read after Release, since deleting a bound framebuffer resets the binding to 0: the name put
    // back below is then not one that was just deleted.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    color_ = Texture::CreateEmpty(width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_->Handle(), 0);
    // With more samples the depth buffer belongs to the multisampled framebuffer, and this one
    // merely receives resolved colour.
    if (samples == 1) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete && samples > 1)
        complete = MakeMultisampled(width, height, samples);
    // Put back before the result is checked, so the caller's binding survives success and failure
    // alike.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        if (!failedOnce_)
            Log::Error("RenderTarget: the GL cannot draw into a " + std::to_string(width) + "x" +
                       std::to_string(height) + " texture with " + std::to_string(samples) +
                       " samples; drawing at full size instead");
        failedOnce_ = true;
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
    return true;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer_ != 0 ? multisampleFramebuffer_ : framebuffer_);
    glViewport(0, 0, width_, height_);
}

void RenderTarget::Resolve() const {
    if (multisampleFramebuffer_ == 0)
        return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampleFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    // Colour is resolved, depth is not. Both rectangles are the same because a multisampled blit
    // may not scale.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binding GL_FRAMEBUFFER sets the read and draw targets together, undoing both separate
    // bindings above.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

bool RenderTarget::DrawCovering(ShaderProgram& program, const char* name, const char* fragmentSource,
                                int width, int height) {
    if (!program.IsValid() && !program.Build(name, shader_sources::kStretchVertex, fragmentSource))
        return false;
    // The triangle has no vertex attributes, but core profiles still want a vertex array bound for
    // a draw.
    if (emptyVertexArray_ == 0)
        glGenVertexArrays(1, &emptyVertexArray_);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    program.Use();
    glUniform1i(program.Location("uTexture"), 0);
    color_->Bind(0);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
    // Depth writes are turned back on because a later depth clear would otherwise do nothing.
    // Depth test, culling, blending and scissoring stay off for the caller.
    glDepthMask(GL_TRUE);
    return true;
}

void RenderTarget::DrawStretched(int width, int height) {
    if (!color_ || stretchFailed_)
        return;
    if (!DrawCovering(stretch_, "stretch", shader_sources::kStretchFragment, width, height)) {
        stretchFailed_ = true;
        Log::Error("RenderTarget: no stretch shader; the 3D view is not shown");
    }
}

void RenderTarget::DrawSmoothed(int width, int height) {
    if (!color_)
        return;
    // Smoothing works pixel for pixel, so a target of 960x540 shown at 1920x1080 goes through the
    // stretch instead.
    if (smoothFailed_ || width != width_ || height != height_) {
        DrawStretched(width, height);
        return;
    }
    if (!DrawCovering(smooth_, "smooth", shader_sources::kSmoothFragment, width, height)) {
        smoothFailed_ = true;
        Log::Error("RenderTarget: no edge smoothing shader; the 3D view is drawn with sharp edges");
        // Falls back at once, so the frame in which the shader fails still shows a picture.
        DrawStretched(width, height);
    }
}

}  // namespace engine
