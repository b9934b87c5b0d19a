/*
 * Creates an OpenGL ES 3 context without a window through EGL and gives it renderbuffers to draw
 * into. Create opens the display, chooses a config, makes the context current and builds the
 * target; ReadPixels later copies the drawn picture out. A multisampled target gets a second,
 * single-sample framebuffer that serves only for reading. IsAvailable, Create and the destructor
 * consult gOpenContexts before they terminate the display. The GL calls act on whichever context
 * is current, so several methods need this one to be current already.
 */
#include "engine/render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/FramebufferCapture.h"
#include "engine/render/GlHeaders.h"

namespace engine {
namespace {

int gOpenContexts = 0;  // eglTerminate would also kill sibling contexts, so only the last one calls it

// Accepts only a whole word of the space-separated list: a plain substring search would find
// EGL_KHR_image inside EGL_KHR_image_base. A null list counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (!list)
        return false;
    const size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[length] == ' ' || p[length] == '\0';
        if (startOk && endOk)
            return true;
    }
    return false;
}

// Prefers Mesa's surfaceless platform, which needs no X server; falls back to the default display for
// drivers that handle headless use themselves.
EGLDisplay OpenDisplay() {
    // Without a display this asks for the client extensions. EGL returns null if it does not
    // support that query, which HasExtension accepts.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        // The extension function is looked up at run time, since the EGL library need not export
        // it for linking.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY)
                return display;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// The surface type has to be given as 0, because EGL asks for window support when it is left out.
bool ChooseConfig(EGLDisplay display, EGLConfig* config) {
    // Surfaceless rendering never creates a surface, so any surface type will do.
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count must be tested too.
    return eglChooseConfig(display, attributes, config, 1, &count) && count > 0;
}

std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof(code), "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

// Goes only as far as choosing a config, so Create can still fail after a true result. On success
// the reason becomes an empty string.
bool OffscreenContext::IsAvailable(std::string* reason) {
    EGLDisplay display = OpenDisplay();
    std::string why;
    bool ok = false;
    if (display == EGL_NO_DISPLAY) {
        why = "no EGL display";
    } else if (!eglInitialize(display, nullptr, nullptr)) {
        why = EglError("eglInitialize");
    } else {
        EGLConfig config = nullptr;
        ok = ChooseConfig(display, &config);
        if (!ok)
            why = "no EGL config with OpenGL ES 3";
        // Initialising an already initialised display changes nothing, so there is nothing to undo
        // while a context is open.
        if (gOpenContexts == 0)
            eglTerminate(display);
    }
    if (reason)
        *reason = why;
    return ok;
}

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, int samples) {
    EGLDisplay display = OpenDisplay();
    if (display == EGL_NO_DISPLAY) {
        Log::Error("OffscreenContext: no EGL display");
        return nullptr;
    }
    if (!eglInitialize(display, nullptr, nullptr)) {
        Log::Error("OffscreenContext: " + EglError("eglInitialize"));
        return nullptr;
    }
    // Serves the failures between eglInitialize and the counter increment; after that the
    // destructor does the cleanup.
    auto fail = [&](const std::string& message) -> std::unique_ptr<OffscreenContext> {
        Log::Error("OffscreenContext: " + message);
        if (gOpenContexts == 0)
            eglTerminate(display);
        return nullptr;
    };
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return fail(EglError("eglBindAPI"));
    EGLConfig config = nullptr;
    if (!ChooseConfig(display, &config))
        return fail("no EGL config with OpenGL ES 3");
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return fail(EglError("eglCreateContext"));
    // With no surface there is no default framebuffer to draw into, so CreateTarget has to supply
    // one. Its GL calls need the context to be current first.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        return fail(EglError("eglMakeCurrent without a surface"));
    }
    std::unique_ptr<OffscreenContext> result(new OffscreenContext());
    result->display_ = display;
    result->context_ = context;
    // Counted before CreateTarget, because a failure there runs the destructor, which lowers the
    // count again.
    ++gOpenContexts;
    if (!result->CreateTarget(width, height, samples))
        return nullptr;  // the destructor releases the context
    // With multisampling, CreateTarget ends with the resolve framebuffer bound, so the drawing
    // target has to be bound again.
    result->Bind();
    return result;
}

OffscreenContext::~OffscreenContext() {
    // An object without a context was not counted and must not lower the count.
    if (!context_)
        return;
    // GL deletes names in the current context, which may be another one by now.
    MakeCurrent();
    ReleaseTarget();
    EGLDisplay display = static_cast<EGLDisplay>(display_);
    // EGL puts off destroying a context while it is current, so it is released first. Afterwards
    // this thread has no current context, and any other must be made current again before use.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(context_));
    if (--gOpenContexts == 0)
        eglTerminate(display);
}

void OffscreenContext::MakeCurrent() {
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                   static_cast<EGLContext>(context_));
}

// Needs the context current and no existing target, since the new names overwrite the stored ones.
// A bad size is refused before anything is created.
bool OffscreenContext::CreateTarget(int width, int height, int samples) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        Log::Error("OffscreenContext: unusable target size " + std::to_string(width) + "x" +
                   std::to_string(height));
        return false;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // With a maximum of 4, a request for 8 becomes 4 and -1 becomes 0.
    samples = samples < 0 ? 0 : (samples > maxSamples ? maxSamples : samples);
    // Leaves the new framebuffer bound and returns its status. A null depth skips the depth and
    // stencil buffer, and a count of 0 gives ordinary single-sample storage.
    auto makeTarget = [&](unsigned* framebuffer, unsigned* color, unsigned* depth, int count) {
        glGenFramebuffers(1, framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, *framebuffer);
        glGenRenderbuffers(1, color);
        glBindRenderbuffer(GL_RENDERBUFFER, *color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, *color);
        if (depth) {
            glGenRenderbuffers(1, depth);
            glBindRenderbuffer(GL_RENDERBUFFER, *depth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_DEPTH24_STENCIL8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, *depth);
        }
        return glCheckFramebufferStatus(GL_FRAMEBUFFER);
    };
    GLenum status = makeTarget(&framebuffer_, &colorBuffer_, &depthBuffer_, samples);
    // Without multisampling the drawing framebuffer can be read directly, so no resolve copy is
    // made.
    if (status == GL_FRAMEBUFFER_COMPLETE && samples > 0) {
        status = makeTarget(&resolveFramebuffer_, &resolveColorBuffer_, nullptr, 0);
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("OffscreenContext: framebuffer incomplete (status " + std::to_string(status) + ")");
        ReleaseTarget();
        return false;
    }
    // Set only once the target is complete. samples_ keeps the clamped count, by which ReadPixels
    // chooses its path.
    width_ = width;
    height_ = height;
    samples_ = samples;
    return true;
}

// Also handles a partly built target: zero names are skipped and deleted ones reset to zero, so a
// second call deletes nothing.
void OffscreenContext::ReleaseTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (unsigned* buffer : {&depthBuffer_, &colorBuffer_, &resolveColorBuffer_}) {
        if (*buffer)
            glDeleteRenderbuffers(1, buffer);
        *buffer = 0;
    }
    for (unsigned* framebuffer : {&framebuffer_, &resolveFramebuffer_}) {
        if (*framebuffer)
            glDeleteFramebuffers(1, framebuffer);
        *framebuffer = 0;
    }
    width_ = height_ = samples_ = 0;
}

bool OffscreenContext::Resize(int width, int height) {
    if (width == width_ && height == height_)
        return true;
    MakeCurrent();
    // ReleaseTarget zeroes these fields, so they are copied for the new target and for the way
    // back.
    const int oldWidth = width_;
    const int oldHeight = height_;
    const int samples = samples_;
    ReleaseTarget();
    if (CreateTarget(width, height, samples)) {
        Bind();
        return true;
    }
    // Keep a usable target at the old size.
    CreateTarget(oldWidth, oldHeight, samples);
    Bind();
    return false;
}

// The viewport belongs to the context, not to the framebuffer, so it is set with each bind to
// match the target size.
void OffscreenContext::Bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

// Does not call MakeCurrent, so this context must already be current.
Image OffscreenContext::ReadPixels() {
    if (samples_ > 0) {
        // Multisampled pixels cannot be read directly; resolve them into the plain copy first.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        // Resolving samples cannot scale, so both rectangles are the same.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // glReadPixels uses the read binding, which still names the multisampled framebuffer after
        // the blit.
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
    Image image = FramebufferCapture::Read(width_, height_);
    // Puts the drawing target back, so rendering can go on after a capture.
    Bind();
    return image;
}

// Describes the current context. glGetString can return null, for which a question mark is shown.
std::string OffscreenContext::Description() const {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
}

}  // namespace engine
