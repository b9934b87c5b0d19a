#pragma once

#include "ScreenRect.h"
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
};

}  // namespace engine
