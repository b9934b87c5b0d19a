/*
 * Opens a GLFW window with an OpenGL ES 3.0 context and passes its input and state changes on to
 * the engine's callbacks. Create stores the object's address in the window; the static handlers
 * fetch it through Owner, update the object and call whichever callback is set, typically while
 * PollEvents runs. The framebuffer size is cached for Bind, ReadPixels and pointer conversion, and
 * OnFramebufferSize keeps it current. GLFW requires window creation, destruction and event polling
 * to happen on the main thread.
 */
#include "engine/render/WindowContext.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/Log.h"
#include "engine/render/FramebufferCapture.h"
#include "engine/render/GlHeaders.h"

namespace engine {
namespace {

int gOpenWindows = 0;  // GLFW is initialised while any window lives

void OnGlfwError(int code, const char* description) {
    Log::Error("WindowContext: GLFW error " + std::to_string(code) + ": " + (description ? description : ""));
}

WindowContext* Owner(GLFWwindow* window) {
    return static_cast<WindowContext*>(glfwGetWindowUserPointer(window));
}

GLFWwindow* OpenWindow(const WindowSettings& settings, int creationApi, int samples) {
    // Hints persist between window creations, so each attempt starts from the defaults and sets
    // them all again.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, creationApi);
    glfwWindowHint(GLFW_RESIZABLE, settings.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SAMPLES, samples);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    return glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr);
}

}  // namespace

Vec2 WindowContext::WindowToFramebuffer(double x, double y, int windowWidth, int windowHeight,
                                        int framebufferWidth, int framebufferHeight) {
    // Window units and pixels differ on scaled displays, and y is turned to point up. With a
    // window of 800 by 600 and a framebuffer of 1600 by 1200, (100, 50) becomes (200, 1100). An
    // empty window falls back to a scale of 1.
    const double sx = windowWidth > 0 ? static_cast<double>(framebufferWidth) / windowWidth : 1.0;
    const double sy = windowHeight > 0 ? static_cast<double>(framebufferHeight) / windowHeight : 1.0;
    return Vec2(static_cast<float>(x * sx), static_cast<float>(framebufferHeight - y * sy));
}

std::unique_ptr<WindowContext> WindowContext::Create(const WindowSettings& settings) {
    // Set before glfwInit, which GLFW allows, so that errors during initialisation are logged too.
    glfwSetErrorCallback(OnGlfwError);
    if (gOpenWindows == 0 && !glfwInit()) {
        Log::Error("WindowContext: cannot initialise GLFW (no display?)");
        return nullptr;
    }
    // EGL first: the same GL stack as the headless backend (Mesa's GLX path mis-samples some textures
    // with multisampling). Then the native API, then without multisampling, since drivers differ.
    GLFWwindow* window = OpenWindow(settings, GLFW_EGL_CONTEXT_API, settings.samples);
    if (!window)
        window = OpenWindow(settings, GLFW_NATIVE_CONTEXT_API, settings.samples);
    // Without multisampling requested, this attempt would only repeat the previous one.
    if (!window && settings.samples > 0)
        window = OpenWindow(settings, GLFW_NATIVE_CONTEXT_API, 0);
    if (!window) {
        Log::Error("WindowContext: cannot open a window with OpenGL ES 3.0");
        // GLFW is shut down only if no other window is using it.
        if (gOpenWindows == 0)
            glfwTerminate();
        return nullptr;
    }
    // Counted only once the window exists, to match the decrement in the destructor.
    ++gOpenWindows;
    std::unique_ptr<WindowContext> result(new WindowContext());
    result->window_ = window;
    // The window keeps this raw address, so the object must stay where it is; moving the
    // unique_ptr doesn't move it.
    glfwSetWindowUserPointer(window, result.get());
    glfwMakeContextCurrent(window);
    // The swap interval applies to the current context, so this has to follow the call above.
    glfwSwapInterval(settings.vsync ? 1 : 0);
    // The size callback only reports later changes, so the starting size is asked for here.
    glfwGetFramebufferSize(window, &result->framebufferWidth_, &result->framebufferHeight_);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetCursorPosCallback(window, OnCursor);
    glfwSetWindowFocusCallback(window, OnFocus);
    glfwSetWindowIconifyCallback(window, OnIconify);
    glfwSetFramebufferSizeCallback(window, OnFramebufferSize);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    Log::Info(std::string("WindowContext: ") + (version ? version : "unknown GL version"));
    return result;
}

WindowContext::~WindowContext() {
    if (!window_)
        return;
    glfwDestroyWindow(window_);
    // glfwTerminate destroys all remaining windows, so it has to wait for the last one.
    if (--gOpenWindows == 0)
        glfwTerminate();
}

void WindowContext::MakeCurrent() {
    glfwMakeContextCurrent(window_);
}
void WindowContext::PollEvents() {
    glfwPollEvents();
}
void WindowContext::SwapBuffers() {
    glfwSwapBuffers(window_);
}
bool WindowContext::ShouldClose() const {
    return glfwWindowShouldClose(window_) != 0;
}
void WindowContext::RequestClose() {
    glfwSetWindowShouldClose(window_, GLFW_TRUE);
}
double WindowContext::TimeSeconds() const {
    return glfwGetTime();
}

void WindowContext::Bind() {
    // Framebuffer 0 is the window itself. The viewport is set as well, since an earlier pass may
    // have left another size.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, framebufferWidth_, framebufferHeight_);
}

Image WindowContext::ReadPixels() {
    // Read the picture before SwapBuffers, as the back buffer's contents are undefined after a
    // swap.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return FramebufferCapture::Read(framebufferWidth_, framebufferHeight_);
}

void WindowContext::EmitPointer(PointerEvent::Type type, double x, double y) {
    if (!pointerCallback_)
        return;
    int windowWidth = 0;
    int windowHeight = 0;
    // The cursor position is in window units while the cached size is in pixels, so the conversion
    // needs both sizes.
    glfwGetWindowSize(window_, &windowWidth, &windowHeight);
    PointerEvent event;
    event.type = type;
    event.position =
        WindowToFramebuffer(x, y, windowWidth, windowHeight, framebufferWidth_, framebufferHeight_);
    // Move events carry the button state too, which tells a drag from a hover.
    event.pressed = pressed_;
    pointerCallback_(event);
}

void WindowContext::OnMouseButton(GLFWwindow* window, int button, int action, int mods) {
    WindowContext* self = Owner(window);
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT)
        return;  // only the primary pointer, as on a phone
    double x = 0.0;
    double y = 0.0;
    // GLFW's button callback has no position, so it is queried.
    glfwGetCursorPos(window, &x, &y);
    // Updated before the event is sent, because EmitPointer copies it: Down carries true and Up
    // false.
    self->pressed_ = action == GLFW_PRESS;
    self->EmitPointer(self->pressed_ ? PointerEvent::Type::Down : PointerEvent::Type::Up, x, y);
}

void WindowContext::OnCursor(GLFWwindow* window, double x, double y) {
    WindowContext* self = Owner(window);
    if (self)
        self->EmitPointer(PointerEvent::Type::Move, x, y);
}

void WindowContext::OnFocus(GLFWwindow* window, int focused) {
    WindowContext* self = Owner(window);
    if (self && self->focusCallback_)
        self->focusCallback_(focused == GLFW_TRUE);
}

void WindowContext::OnIconify(GLFWwindow* window, int iconified) {
    WindowContext* self = Owner(window);
    if (self && self->iconifyCallback_)
        self->iconifyCallback_(iconified == GLFW_TRUE);
}

void WindowContext::OnFramebufferSize(GLFWwindow* window, int width, int height) {
    WindowContext* self = Owner(window);
    if (!self)
        return;
    // Stored before the callback runs, so a handler that calls Bind already gets the new size.
    // Both values can be 0 while the window is minimised.
    self->framebufferWidth_ = width;
    self->framebufferHeight_ = height;
    if (self->sizeCallback_)
        self->sizeCallback_(width, height);
}

}  // namespace engine
