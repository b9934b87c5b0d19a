/*
 * Publishes what the game received from the pointer to window.paragliderTest, and lets the page
 * call back for a summary or the autopilot. Data goes out through the EM_JS functions, which
 * AfterFrame calls with plain numbers; calls come in through exported C functions that find the
 * object through installedHook. AfterFrame has to run once per frame after input is read, since it
 * builds the drag from that frame's pressed, held and released flags.
 */
#include "WebTestHook.h"

#include <emscripten/emscripten.h>

#include "engine/core/Input.h"

namespace {

// The last hook constructed, until it is destroyed; the exported C functions carry no object of
// their own.
engine::WebTestHook* installedHook = nullptr;
// Owns the characters behind the pointer given to JavaScript, which stays valid until the next
// summary call.
std::string summaryText;

// clang-format off
EM_JS(void, paraglider_hook_install, (), {
    window.paragliderTest = {
        frames: 0,
        canvas: {width: 0, height: 0},
        paused: false,
        pointer: {down: false, pressed: false, released: false, x: 0, y: 0},
        lastDrag: null,
        drags: 0,
        summary: function() { return JSON.parse(UTF8ToString(_paraglider_test_summary())); },
        autopilot: function() { _paraglider_test_autopilot(); }
    };
});

EM_JS(void, paraglider_hook_remove, (), { delete window.paragliderTest; });

EM_JS(void, paraglider_hook_frame,
      (int frames, int width, int height, int paused, int down, int pressed, int released, float x, float y), {
    var hook = window.paragliderTest;
    if (!hook) return;
    hook.frames = frames;
    hook.canvas = {width: width, height: height};
    hook.paused = paused !== 0;
    hook.pointer = {down: down !== 0, pressed: pressed !== 0, released: released !== 0, x: x, y: y};
});

// Each call builds a new lastDrag object, so one a test has kept does not change later.
EM_JS(void, paraglider_hook_drag,
      (float startX, float startY, float endX, float endY, int frames, int ended, int drags), {
    var hook = window.paragliderTest;
    if (!hook) return;
    hook.lastDrag = {startX: startX, startY: startY, endX: endX, endY: endY, frames: frames, ended: ended !== 0};
    hook.drags = drags;
});
// clang-format on
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* paraglider_test_summary() {
    summaryText = engine::WebTestHook::CurrentSummary();
    return summaryText.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void paraglider_test_autopilot() {
    engine::WebTestHook::StartAutopilot();
}

namespace engine {

void WebTestHook::StartAutopilot() {
    if (installedHook && installedHook->autopilot_)
        installedHook->autopilot_();
}

WebTestHook::WebTestHook(SummaryFunction summary) : summary_(std::move(summary)) {
    installedHook = this;
    paraglider_hook_install();
}

WebTestHook::~WebTestHook() {
    if (installedHook == this)
        installedHook = nullptr;
    paraglider_hook_remove();
}

std::string WebTestHook::CurrentSummary() {
    // The text null is valid JSON, so the page's JSON.parse returns null instead of throwing.
    if (!installedHook || !installedHook->summary_)
        return "null";
    return installedHook->summary_();
}

void WebTestHook::AfterFrame(int frames, int canvasWidth, int canvasHeight, bool paused) {
    const bool pressed = Input::PointerPressed();
    const bool held = Input::PointerHeld();
    const bool released = Input::PointerReleased();
    const Vec2 position = Input::PointerPosition();
    paraglider_hook_frame(frames, canvasWidth, canvasHeight, paused ? 1 : 0, held ? 1 : 0, pressed ? 1 : 0,
                          released ? 1 : 0, position.x, position.y);
    bool changed = false;
    // A new press replaces a drag that has not ended, and that one is not counted.
    if (pressed) {
        drag_ = Drag{position, position, 0, false};
        haveDrag_ = true;
        changed = true;
    }
    if (haveDrag_ && !drag_.ended && held) {
        drag_.end = position;
        ++drag_.frames;
        changed = true;
    }
    // Needs a recorded press, so a release without one counts nothing. A drag with three held
    // frames and then a release publishes frames 3, ended true and drags one higher.
    if (haveDrag_ && !drag_.ended && released) {
        drag_.end = position;
        drag_.ended = true;
        ++finishedDrags_;
        changed = true;
    }
    if (changed) {
        paraglider_hook_drag(drag_.start.x, drag_.start.y, drag_.end.x, drag_.end.y, drag_.frames,
                             drag_.ended ? 1 : 0, finishedDrags_);
    }
}

}  // namespace engine
