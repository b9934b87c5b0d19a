/*
 * Keeps the frame function and the time of the last frame in one static state. Emscripten calls
 * OneFrame for each animation frame, which measures the time since the last one, clamps it and
 * hands it to the frame function.
 */
#include "WebMainLoop.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace engine {
namespace {

struct LoopState {
    WebMainLoop::FrameFunction frame;
    double lastMilliseconds = 0.0;
    bool haveLast = false;
};

LoopState& State() {
    static LoopState state;
    return state;
}

void OneFrame() {
    LoopState& state = State();
    const double now = emscripten_get_now();
    const float seconds = state.haveLast
                              ? WebMainLoop::ClampFrameSeconds((now - state.lastMilliseconds) / 1000.0)
                              : WebMainLoop::kFirstFrameSeconds;
    // Taken from the start of this frame, so the time the frame function itself needs counts
    // towards the next frame.
    state.lastMilliseconds = now;
    state.haveLast = true;
    if (state.frame)
        state.frame(seconds);
}

}  // namespace

// A gap of 5 seconds gives 0.1, and two frames at the same instant give 0.001, so the result is
// never zero or negative.
float WebMainLoop::ClampFrameSeconds(double seconds) {
    if (!(seconds > kMinFrameSeconds))  // also catches NaN
        return kMinFrameSeconds;
    return static_cast<float>(std::min(seconds, static_cast<double>(kMaxFrameSeconds)));
}

void WebMainLoop::ResetClock() {
    // The old time stays stored but is not used: the next frame gets kFirstFrameSeconds and sets
    // it anew.
    State().haveLast = false;
}

void WebMainLoop::Run(FrameFunction frame) {
    State().frame = std::move(frame);
    State().haveLast = false;
    // 0 frames per second: the browser's animation frames. 1: main() does not go on past this call.
    emscripten_set_main_loop(OneFrame, 0, 1);
}

}  // namespace engine
