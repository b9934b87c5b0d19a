#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "UiElement.h"
#include "engine/core/Input.h"

namespace engine {

class SceneObject;
class ScrollArea;
class UiCanvas;

// Places every active element of the given canvases on a screen of a given size, in drawing order:
// canvases by sort order, and within one canvas the hierarchy order (a parent before its children,
// siblings in order), so later elements are drawn above earlier ones. Pure arithmetic on the scene
// objects: works without any graphics.
//
// An object's own rotation about z turns its element about the element's pivot (counter-clockwise
// on the screen for positive angles), children included; the rectangles stay as if unturned and
// each element carries the turn it is drawn and touched with. Scroll areas clip by their unturned
// rectangles, so they are best left unturned.
//
// An element takes the pointer when its UiRect (if any) blocks the pointer and it shows an enabled
// picture or holds a button, toggle, input field or scroll area. Text alone never does.
//
// Canvases are laid out inside the screen's safe area (the screen less the insets), so that nothing
// of the interface sits under a notch or a rounded corner; their drawing is clipped to the whole
// screen.
class UiLayout {
public:
    void Build(const std::vector<UiCanvas*>& canvases, float screenWidth, float screenHeight,
               const Input::SafeAreaInsets& insets = {});

    const std::vector<UiElement>& Elements() const { return elements_; }
    // Null when the object is not laid out (hidden, or under no canvas).
    const UiElement* Find(const SceneObject* object) const;
    // The element drawn topmost at `point` among those that take the pointer; null when none.
    const UiElement* HitTest(const Vec2& point) const;

    // Where one element stands, found by walking from its canvas down to it instead of laying out
    // everything: the rectangle and turn Build would give it, its parent's turn, its scale (screen
    // pixels per reference pixel, object scales included), its parent's scale and the canvas's own
    // scale factor. Empty when the object is hidden or under no active canvas.
    struct Placement {
        ScreenRect rect;
        UiTurn turn;
        UiTurn parentTurn;
        Vec2 scale{1.0f};
        Vec2 parentScale{1.0f};
        float canvasScale = 1.0f;
    };
    static std::optional<Placement> PlaceAlone(const SceneObject& object, float screenWidth,
                                               float screenHeight);

private:
    void Place(SceneObject& object, const UiCanvas& canvas, int parent, const ScreenRect& rect,
               const ScreenRect& clip, const Vec2& scale);
    void PlaceChildren(SceneObject& object, const UiCanvas& canvas, int self);

    std::vector<UiElement> elements_;
    // Element by object, made on the first Find after a build (most builds are never searched).
    mutable std::unordered_map<const SceneObject*, size_t> index_;
    mutable bool indexed_ = false;
};

}  // namespace engine
