#pragma once

#include <functional>

namespace engine {

// Drives the game from the browser: one call of the frame function per animation frame
// (requestAnimationFrame), given the real time since the previous one. That time is clamped, so a
// stall or a page that was hidden for a while plays on from where it was instead of leaping ahead.
class WebMainLoop {
public:
    using FrameFunction = std::function<void(float unscaledSeconds)>;

    static constexpr float kFirstFrameSeconds = 1.0f / 60.0f;
    static constexpr float kMinFrameSeconds = 1.0f / 1000.0f;
    static constexpr float kMaxFrameSeconds = 0.1f;

    // Starts the loop; control goes back to the browser and this call does not return.
    static void Run(FrameFunction frame);
    // The next frame counts as a first frame (after the page was hidden).
    static void ResetClock();
    // The clamped frame time for `seconds` of real time since the previous frame.
    static float ClampFrameSeconds(double seconds);
};

}  // namespace engine
