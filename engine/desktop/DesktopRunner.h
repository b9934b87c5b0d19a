#pragma once

#include <functional>
#include <memory>

#include "engine/render/WindowContext.h"
#include "engine/ui/PrimaryPointerTracker.h"

namespace engine {

class Runtime;

// Plays the game in a desktop window: the mouse's left button is the primary pointer (press, drag
// and release reach engine::Input; other buttons are ignored), typed text goes to the interface,
// and each frame is drawn by the runtime's PresentationSystem into the window. Losing focus or
// being minimised pauses the game (Runtime::SetPaused) and frames stop advancing until it comes back.
class DesktopRunner {
public:
    explicit DesktopRunner(Runtime& runtime);
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // False, with a log line, when there is no display or no GL ES 3.0. The window shows the loading
    // screen until the first game frame is drawn.
    bool Open(const WindowSettings& settings = {});
    // Plays until the window is closed, or until `maxFrames` game frames when above 0. Returns the
    // number of game frames played.
    int Run(int maxFrames = 0);
    // One pass of the loop: events, a game frame unless paused, the picture. False once the window
    // is to close.
    bool Step();
    // Frees the GPU objects and closes the window (the destructor does it too).
    void Close();

    // What the window's callbacks do; tests call them directly.
    void HandlePointer(const PointerEvent& event);
    void HandleFocus(bool focused);
    void HandleIconify(bool iconified);

    bool Paused() const { return !focused_ || iconified_; }
    // Work that must go on while the game is paused and no frame runs (so no subsystem's end of
    // frame): called on every pass of the loop while paused.
    void SetPausedWork(std::function<void()> work) { pausedWork_ = std::move(work); }
    int FramesPlayed() const { return played_; }
    WindowContext* Window() const { return window_.get(); }
    PrimaryPointerTracker& Pointer() { return pointer_; }

private:
    void UpdatePause();
    void InstallKeyboard();
    void ShowLoadingScreen();

    Runtime& runtime_;
    std::unique_ptr<WindowContext> window_;
    PrimaryPointerTracker pointer_;
    bool focused_ = true;
    bool iconified_ = false;
    bool wasPaused_ = false;
    std::function<void()> pausedWork_;
    double lastTime_ = 0.0;
    int played_ = 0;
};

}  // namespace engine
