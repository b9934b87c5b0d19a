#pragma once

#include <string>

#include "ScreenRect.h"
#include "UiTurn.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

// One thing the interface draws this frame, in screen pixels; the presentation turns these into
// ScreenCanvas calls. Pictures are named by resource path (empty: a flat rectangle).
struct UiDrawCommand {
    enum class Kind { Picture, Text };
    enum class Align { Left, Center, Right };

    Kind kind = Kind::Picture;
    const SceneObject* object = nullptr;  // the element it belongs to; null for debug entries
    ScreenRect rect;
    ScreenRect clip;
    UiTurn turn;  // how rect is turned on the screen (the clip is not turned)
    Color color{1, 1, 1, 1};
    // Pictures.
    std::string picture;
    float fill = 1.0f;  // drawn from the left
    bool preserveAspect = false;
    // Text, vertically centred in rect; `fontSize` in screen pixels.
    std::string text;
    std::string font;
    float fontSize = 0.0f;
    Align align = Align::Center;
    float padding = 0.0f;  // kept free at the aligned side
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{0.0f};
    bool caret = false;  // an input field being edited

    // Draws exactly the same (every field above takes part: a field added there belongs here too).
    bool operator==(const UiDrawCommand& o) const {
        return kind == o.kind && object == o.object && rect == o.rect && clip == o.clip &&
               turn.degrees == o.turn.degrees && turn.shift == o.turn.shift && color == o.color &&
               picture == o.picture && fill == o.fill && preserveAspect == o.preserveAspect &&
               text == o.text && font == o.font && fontSize == o.fontSize && align == o.align &&
               padding == o.padding && shadowColor == o.shadowColor && shadowOffset == o.shadowOffset &&
               caret == o.caret;
    }
    bool operator!=(const UiDrawCommand& o) const { return !(*this == o); }
};

}  // namespace engine
