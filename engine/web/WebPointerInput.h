#pragma once

#include "engine/ui/PrimaryPointerTracker.h"

namespace engine {

class WebCanvas;

// Touches on the canvas and the mouse (through emscripten/html5.h callbacks) feed the engine's
// PrimaryPointerTracker: the first finger down is the primary pointer and a second one does not take
// it over; before each frame the main loop hands the tracker's next state to engine::Input. Touches on the
// canvas do not scroll or zoom the page, and the browser sends no imitation mouse events for them.
class WebPointerInput {
public:
    explicit WebPointerInput(const WebCanvas& canvas);
    ~WebPointerInput();
    WebPointerInput(const WebPointerInput&) = delete;
    WebPointerInput& operator=(const WebPointerInput&) = delete;

    // Reports the pointer's state for the frame about to run to engine::Input.
    void BeforeFrame();
    // The page lost the pointer (it went to the background): a held pointer is released.
    void Cancel() { tracker_.Cancel(); }

    const PrimaryPointerTracker& Tracker() const { return tracker_; }

    // The tracker's pointer id for the mouse, and for a browser touch identifier (never the mouse's).
    static constexpr int kMouseId = 0;
    static int TouchId(long identifier);

    // Called by the html5 callbacks.
    void OnTouch(int eventType, const void* touchEvent);
    void OnMouse(int eventType, const void* mouseEvent);

private:
    const WebCanvas& canvas_;
    PrimaryPointerTracker tracker_;
};

}  // namespace engine
