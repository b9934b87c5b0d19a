/*
 * Owns a depth-only render target that is first drawn into through BindForWriting and later
 * sampled through BindDepthTexture. EnsureSize must have succeeded before that, because without a
 * framebuffer BindForWriting would bind 0, the window's own.
 */
#include "engine/render/ShadowMap.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlHeaders.h"

namespace engine {

ShadowMap::~ShadowMap() {
    Release();
}

void ShadowMap::Release() {
    if (framebuffer_)
        glDeleteFramebuffers(1, &framebuffer_);
    if (depthTexture_)
        glDeleteTextures(1, &depthTexture_);
    framebuffer_ = 0;
    depthTexture_ = 0;
    size_ = 0;
}

bool ShadowMap::EnsureSize(int size) {
    // Sizes are clamped, so a request for 8192 succeeds with 4096; Size() tells the real one. The
    // check below uses the clamped value, so repeating that request doesn't rebuild the map.
    if (size < 16)
        size = 16;
    if (size > 4096)
        size = 4096;
    if (framebuffer_ && size == size_)
        return true;
    Release();

    // The caller's framebuffer is put back further down, but the active unit's 2D texture binding
    // ends up as 0.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &depthTexture_);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear filtering with comparison gives a cheap 2x2 blend of shadow tests on most GPUs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes sampling return the result of a depth test instead of the depth, as the
    // sampler2DShadow in kLitFragment requires: 1 where the reference is no farther than the
    // stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
    // There is no colour image, so colour writes and reads are switched off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("ShadowMap: framebuffer incomplete (status " + std::to_string(status) +
                   "), shadows are off");
        Release();
        return false;
    }
    size_ = size;
    return true;
}

void ShadowMap::BindForWriting() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The viewport stays at the map's size until the next pass sets its own.
    glViewport(0, 0, size_, size_);
}

void ShadowMap::BindDepthTexture(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
}

}  // namespace engine
