/*
 * Holds the pointer in two layers, the last report and what the running frame sees. ReportPointer
 * overwrites the first, BeginFrame copies it into the second and derives the press and release
 * edges, and the pointer getters read the second, so answers stay the same within a frame. Screen
 * size and safe area skip this step and change at once.
 */
#include "Input.h"

namespace engine {
namespace {

struct PointerState {
    bool reportedDown = false;
    Vec2 reportedPosition{0, 0};
    bool down = false;
    bool pressed = false;
    bool released = false;
    Vec2 position{0, 0};
    int width = 1080;
    int height = 1920;
    Input::SafeAreaInsets safeArea;
};

PointerState& State() {
    static PointerState state;
    return state;
}

}  // namespace

bool Input::PointerPressed() {
    return State().pressed;
}
bool Input::PointerHeld() {
    return State().down;
}
bool Input::PointerReleased() {
    return State().released;
}
Vec2 Input::PointerPosition() {
    return State().position;
}
int Input::ScreenWidth() {
    return State().width;
}
int Input::ScreenHeight() {
    return State().height;
}

Input::SafeAreaInsets Input::SafeArea() {
    return State().safeArea;
}

void Input::SetSafeArea(const SafeAreaInsets& insets) {
    auto positive = [](float value) { return value > 0 ? value : 0.0f; };
    State().safeArea = {positive(insets.left), positive(insets.bottom), positive(insets.right),
                        positive(insets.top)};
}

void Input::ReportPointer(bool down, const Vec2& position) {
    State().reportedDown = down;
    State().reportedPosition = position;
}

void Input::SetScreenSize(int width, int height) {
    State().width = width > 0 ? width : 1;
    // Zero or less becomes 1, so dividing by either size cannot divide by zero.
    State().height = height > 0 ? height : 1;
}

void Input::BeginFrame() {
    PointerState& s = State();
    // Both edges compare the report with the last frame's down, so down may change only after
    // them.
    s.pressed = s.reportedDown && !s.down;
    s.released = !s.reportedDown && s.down;
    s.down = s.reportedDown;
    s.position = s.reportedPosition;
}

void Input::Reset() {
    State() = PointerState{};
}

}  // namespace engine
