#pragma once

#include "ScreenRect.h"
#include "UiDrawCommand.h"

namespace engine {

// The screen pixels an interface draw command may change, never fewer: its rectangle, the room its
// text may take beyond it (wider or taller than the rectangle, its shadow, the caret), turned as the
// command is turned and cut to its clip. Used to redraw only the part of the interface that changed.
class UiDrawBounds {
public:
    // Pixels beyond the exact shape kept in the bounds: linear filtering and edge smoothing reach a
    // pixel past a picture's edge.
    static constexpr float kMargin = 2.0f;

    // `textWidth` and `textHeight`: a text's measured size in pixels (its widest line's advances, its
    // lines' height), when known; without them room is kept for glyphs of any width.
    static ScreenRect Of(const UiDrawCommand& command, float textWidth = -1.0f, float textHeight = -1.0f);
};

}  // namespace engine
