#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

struct GLFWwindow;

namespace engine {

struct WindowSettings {
    std::string title = "Paraglider Race";
    int width = 540;  // portrait, like a phone
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // Multisampling of the window's own buffer. The game's 3D view smooths its edges itself (see
    // PresentationSystem) and its interface needs none, so it asks for none.
    int samples = 0;
};

// The primary pointer (left mouse button here, first touch on phones), in framebuffer pixels with the
// origin at the bottom-left, matching ScreenCanvas.
struct PointerEvent {
    enum class Type { Down, Up, Move };
    Type type = Type::Move;
    Vec2 position{0.0f};
    bool pressed = false;  // whether the button is held after this event
};

// A desktop window (GLFW) with a GL ES 3.0 context, for running the game natively.
class WindowContext {
public:
    using PointerCallback = std::function<void(const PointerEvent&)>;
    using FlagCallback = std::function<void(bool)>;
    using SizeCallback = std::function<void(int width, int height)>;

    // Null, with an error log line, when no display or no GL ES 3.0 is available.
    static std::unique_ptr<WindowContext> Create(const WindowSettings& settings = {});
    ~WindowContext();
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    void MakeCurrent();
    void PollEvents();
    void SwapBuffers();
    bool ShouldClose() const;
    void RequestClose();
    double TimeSeconds() const;

    int FramebufferWidth() const { return framebufferWidth_; }
    int FramebufferHeight() const { return framebufferHeight_; }
    // Binds the window's own framebuffer and sets the viewport to all of it.
    void Bind();
    Image ReadPixels();

    void SetPointerCallback(PointerCallback callback) { pointerCallback_ = std::move(callback); }
    // Focus lost or the window minimised are the desktop's "go to background": pause on them.
    void SetFocusCallback(FlagCallback callback) { focusCallback_ = std::move(callback); }
    void SetIconifyCallback(FlagCallback callback) { iconifyCallback_ = std::move(callback); }
    void SetFramebufferSizeCallback(SizeCallback callback) { sizeCallback_ = std::move(callback); }

    // Window coordinates (origin top-left, in screen units) to framebuffer pixels (origin bottom-left).
    // The two differ on high-DPI screens.
    static Vec2 WindowToFramebuffer(double x, double y, int windowWidth, int windowHeight,
                                    int framebufferWidth, int framebufferHeight);

private:
    WindowContext() = default;
    void EmitPointer(PointerEvent::Type type, double x, double y);

    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnFocus(GLFWwindow* window, int focused);
    static void OnIconify(GLFWwindow* window, int iconified);
    static void OnFramebufferSize(GLFWwindow* window, int width, int height);

    GLFWwindow* window_ = nullptr;
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    bool pressed_ = false;
    PointerCallback pointerCallback_;
    FlagCallback focusCallback_;
    FlagCallback iconifyCallback_;
    SizeCallback sizeCallback_;
};

}  // namespace engine
