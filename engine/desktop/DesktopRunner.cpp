#include "DesktopRunner.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>

#include "DesktopPlatform.h"
#include "LoadingScreen.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/PresentationSystem.h"
#include "engine/ui/KeyboardInput.h"

namespace engine {
namespace {

// A frame longer than this (a drag of the window, a breakpoint) is played as this long, so the game
// does not leap.
constexpr double kLongestFrame = 0.1;
// The mouse's left button: the one pointer the game knows on the desktop.
constexpr int kMousePointer = 0;

void OnChar(GLFWwindow*, unsigned int codepoint) {
    KeyboardInput::ReportCodepoint(codepoint);
}

void OnKey(GLFWwindow*, int key, int, int action, int) {
    if (action != GLFW_PRESS && action != GLFW_REPEAT)
        return;
    if (key == GLFW_KEY_BACKSPACE)
        KeyboardInput::ReportKey(KeyboardInput::Key::Backspace);
    else if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER)
        KeyboardInput::ReportKey(KeyboardInput::Key::Enter);
    else if (key == GLFW_KEY_ESCAPE)
        KeyboardInput::ReportKey(KeyboardInput::Key::Escape);
}

}  // namespace

DesktopRunner::DesktopRunner(Runtime& runtime) : runtime_(runtime) {}

DesktopRunner::~DesktopRunner() {
    Close();
}

bool DesktopRunner::Open(const WindowSettings& settings) {
    window_ = WindowContext::Create(settings);
    if (!window_)
        return false;
    window_->SetPointerCallback([this](const PointerEvent& event) { HandlePointer(event); });
    window_->SetFocusCallback([this](bool focused) { HandleFocus(focused); });
    window_->SetIconifyCallback([this](bool iconified) { HandleIconify(iconified); });
    InstallKeyboard();
    Platform::Install(std::make_unique<DesktopPlatform>(*window_));
    PresentationSystem& presentation = runtime_.GetService<PresentationSystem>();
    presentation.PresentEachFrame([this] {
        window_->Bind();
        return Viewport{window_->FramebufferWidth(), window_->FramebufferHeight()};
    });
    // Frame after frame, a shadow map or a picture a frame old is not to be seen, and the main
    // thread need not wait for the software GL's raster threads.
    presentation.SetShadowsAFrameBehind(true);
    presentation.SetPresentAFrameBehind(true);
    Input::SetScreenSize(window_->FramebufferWidth(), window_->FramebufferHeight());
    ShowLoadingScreen();
    lastTime_ = window_->TimeSeconds();
    return true;
}

void DesktopRunner::ShowLoadingScreen() {
    // In both buffers, so the window shows it whichever one is on screen until the first game frame.
    const Viewport viewport{window_->FramebufferWidth(), window_->FramebufferHeight()};
    for (int buffer = 0; buffer < 2; ++buffer) {
        window_->Bind();
        LoadingScreen::Draw(viewport, build::kProductName);
        window_->SwapBuffers();
    }
    window_->Bind();
}

void DesktopRunner::InstallKeyboard() {
    // The window context owns the pointer and focus callbacks; text and keys are ours.
    window_->MakeCurrent();
    if (GLFWwindow* window = glfwGetCurrentContext()) {
        glfwSetCharCallback(window, OnChar);
        glfwSetKeyCallback(window, OnKey);
    }
}

void DesktopRunner::Close() {
    if (!window_)
        return;
    // The platform quits through this window: it must not outlive it.
    Platform::Reset();
    window_->MakeCurrent();
    if (auto* presentation = runtime_.FindService<PresentationSystem>()) {
        presentation->StopPresenting();
        presentation->ReleaseGraphics();
    }
    window_.reset();
}

void DesktopRunner::HandlePointer(const PointerEvent& event) {
    switch (event.type) {
        case PointerEvent::Type::Down:
            pointer_.Down(kMousePointer, event.position);
            break;
        case PointerEvent::Type::Up:
            pointer_.Up(kMousePointer, event.position);
            break;
        case PointerEvent::Type::Move:
            pointer_.Move(kMousePointer, event.position);
            break;
    }
}

void DesktopRunner::HandleFocus(bool focused) {
    focused_ = focused;
    UpdatePause();
}

void DesktopRunner::HandleIconify(bool iconified) {
    iconified_ = iconified;
    UpdatePause();
}

void DesktopRunner::UpdatePause() {
    const bool paused = Paused();
    if (paused == wasPaused_)
        return;
    wasPaused_ = paused;
    if (paused) {
        // A button held as the window goes away would never see its release.
        pointer_.Cancel();
        Log::Info("Desktop: paused (window in the background)");
    } else {
        Log::Info("Desktop: resumed");
    }
    runtime_.SetPaused(paused);
}

bool DesktopRunner::Step() {
    if (!window_)
        return false;
    if (Paused()) {
        // Nothing advances; wait for the window to come back without spinning.
        glfwWaitEventsTimeout(0.05);
    } else {
        window_->PollEvents();
    }
    if (window_->ShouldClose())
        return false;
    const double now = window_->TimeSeconds();
    const double elapsed = std::min(std::max(now - lastTime_, 0.0), kLongestFrame);
    lastTime_ = now;
    window_->MakeCurrent();
    Input::SetScreenSize(window_->FramebufferWidth(), window_->FramebufferHeight());
    if (Paused()) {
        if (pausedWork_)
            pausedWork_();
        if (!iconified_) {
            // Keep the last picture on screen while in the background.
            window_->Bind();
            runtime_.GetService<PresentationSystem>().RenderNow(
                Viewport{window_->FramebufferWidth(), window_->FramebufferHeight()});
            window_->SwapBuffers();
        }
        return true;
    }
    pointer_.BeforeFrame();
    runtime_.AdvanceFrame(static_cast<float>(elapsed));
    ++played_;
    window_->SwapBuffers();
    return true;
}

int DesktopRunner::Run(int maxFrames) {
    const int start = played_;
    while (Step()) {
        if (maxFrames > 0 && played_ - start >= maxFrames)
            break;
    }
    return played_ - start;
}

}  // namespace engine
