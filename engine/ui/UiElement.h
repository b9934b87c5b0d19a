#pragma once

#include "ScreenRect.h"
#include "UiTurn.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class UiCanvas;

// One laid-out interface element: an active object under a canvas with its place on the screen.
struct UiElement {
    SceneObject* object = nullptr;
    const UiCanvas* canvas = nullptr;
    ScreenRect rect;   // screen pixels
    ScreenRect clip;   // the part of the screen it may draw on (scroll areas clip their content)
    Vec2 scale{1.0f};  // screen pixels per reference pixel, the objects' own scales included
    int parent = -1;   // index of the parent element; -1 for a canvas
    bool takesPointer = false;
    // Where `rect` is drawn: turned by the element's and its parents' own rotations.
    UiTurn turn;

    // Whether a screen point lies on the element as drawn (turned), inside its clip.
    bool Contains(const Vec2& point) const { return clip.Contains(point) && rect.Contains(turn.Undo(point)); }
};

}  // namespace engine
