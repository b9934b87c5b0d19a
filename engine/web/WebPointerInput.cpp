/*
 * Turns the browser's touch and mouse events into pointer ids and drawing-buffer positions for the
 * tracker. The callbacks registered by the constructor carry this object as their user data and
 * change nothing but the tracker; BeforeFrame then lets the tracker move on, once for each frame.
 * The canvas must outlive this object, because events are converted through it and the destructor
 * needs its selector to unregister.
 */
#include "WebPointerInput.h"

#include <emscripten/html5.h>

#include "engine/web/WebCanvas.h"

namespace engine {
namespace {

EM_BOOL TouchCallback(int eventType, const EmscriptenTouchEvent* event, void* user) {
    static_cast<WebPointerInput*>(user)->OnTouch(eventType, event);
    return EM_TRUE;  // no scrolling, zooming or imitation mouse events
}

EM_BOOL MouseCallback(int eventType, const EmscriptenMouseEvent* event, void* user) {
    static_cast<WebPointerInput*>(user)->OnMouse(eventType, event);
    // Mouse events keep their default handling; moves and releases are taken from the whole
    // window, not just from the canvas.
    return EM_FALSE;
}

}  // namespace

WebPointerInput::WebPointerInput(const WebCanvas& canvas) : canvas_(canvas) {
    const char* target = canvas_.Selector().c_str();
    emscripten_set_touchstart_callback(target, this, EM_TRUE, TouchCallback);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, TouchCallback);
    emscripten_set_touchend_callback(target, this, EM_TRUE, TouchCallback);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, TouchCallback);
    // The canvas fills the page from its top-left corner, so window coordinates are canvas
    // coordinates; on the window, a button released outside the canvas is still seen.
    emscripten_set_mousedown_callback(target, this, EM_TRUE, MouseCallback);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, MouseCallback);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, MouseCallback);
}

WebPointerInput::~WebPointerInput() {
    const char* target = canvas_.Selector().c_str();
    // The targets must be the same as in the constructor: a callback left registered would be
    // called with a destroyed object.
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

void WebPointerInput::OnTouch(int eventType, const void* touchEvent) {
    const auto* event = static_cast<const EmscriptenTouchEvent*>(touchEvent);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that took no part in this event. Without this test, lifting
        // one finger would send Up for another that is still on the screen.
        if (!touch.isChanged)
            continue;
        const Vec2 position =
            canvas_.ElementToPixels(static_cast<double>(touch.targetX), static_cast<double>(touch.targetY));
        const int id = TouchId(touch.identifier);
        switch (eventType) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                tracker_.Down(id, position);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                tracker_.Move(id, position);
                break;
            // A touch the browser cancels gets no touchend, so it is released here or its pointer
            // would stay held.
            default:  // touchend, touchcancel
                tracker_.Up(id, position);
                break;
        }
    }
}

void WebPointerInput::OnMouse(int eventType, const void* mouseEvent) {
    const auto* event = static_cast<const EmscriptenMouseEvent*>(mouseEvent);
    const Vec2 position =
        canvas_.ElementToPixels(static_cast<double>(event->targetX), static_cast<double>(event->targetY));
    switch (eventType) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            // Only the main button presses and releases, so a right click during a drag does not
            // end it.
            if (event->button == 0)
                tracker_.Down(kMouseId, position);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (event->button == 0)
                tracker_.Up(kMouseId, position);
            break;
        // Moves are passed on whether or not a button is held; the tracker decides what they mean.
        default:
            tracker_.Move(kMouseId, position);
            break;
    }
}

int WebPointerInput::TouchId(long identifier) {
    // Browsers number touches from 0 (some with large numbers): any non-negative id but the mouse's.
    return 1 + static_cast<int>(static_cast<unsigned long>(identifier) % 0x3fffffffUL);
}

// Has to run before the game's frame reads the input, or that frame sees the previous pointer
// state.
void WebPointerInput::BeforeFrame() {
    tracker_.BeforeFrame();
}

}  // namespace engine
