#pragma once

#include "Math.h"

namespace engine {

// The primary pointer (the mouse's left button, or the first finger on a touch screen), read once
// per frame. Backends report the pointer's state before each frame; tests script it. Positions
// are in screen pixels with the origin at the bottom left and y up.
class Input {
public:
    // Screen pixels along each edge that the system covers or rounds off (a notch, a home bar); the
    // interface keeps clear of them, the 3D view does not.
    struct SafeAreaInsets {
        float left = 0, bottom = 0, right = 0, top = 0;
    };

    // Went down during the frame now running.
    static bool PointerPressed();
    // Is down during this frame (including the frame it went down).
    static bool PointerHeld();
    // Went up during this frame.
    static bool PointerReleased();
    static Vec2 PointerPosition();
    static int ScreenWidth();
    static int ScreenHeight();
    static SafeAreaInsets SafeArea();

    // Backends and tests: the pointer's state for the next frame.
    static void ReportPointer(bool down, const Vec2& position);
    static void SetScreenSize(int width, int height);
    // Negative insets count as none.
    static void SetSafeArea(const SafeAreaInsets& insets);
    // Called by the main loop at the start of each frame: turns the reports into this frame's edges.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
