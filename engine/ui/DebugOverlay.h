#pragma once

#include <string>

#include "ScreenRect.h"

namespace engine {

// Labels and buttons drawn straight from code, for debug and tuning panels: call them every frame
// (in a frame or late-frame step) for as long as they should show. Rectangles are in screen pixels,
// origin bottom-left. They draw above every canvas, and their buttons take the pointer before any
// canvas element. Without a running runtime they do nothing.
class DebugOverlay {
public:
    static void Label(const std::string& text, const ScreenRect& rect);
    // True in the frame the primary pointer is released over the button after going down on it.
    static bool Button(const std::string& text, const ScreenRect& rect);
};

}  // namespace engine
