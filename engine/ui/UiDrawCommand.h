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
};

}  // namespace engine
