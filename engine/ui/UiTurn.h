#pragma once

#include "engine/core/Math.h"

namespace engine {

// How an interface element is turned on the screen: a rotation by `degrees` (counter-clockwise on
// the screen) followed by a shift, mapping the place the layout computed for it (its rectangle, as
// if nothing were turned) to where it is drawn and touched. Elements turn about their pivots with
// their object's own z rotation, and children turn with their parents.
struct UiTurn {
    float degrees = 0.0f;
    Vec2 shift{0.0f};

    // A turn by `degrees` about `centre`.
    static UiTurn About(const Vec2& centre, float degrees);
    bool IsNone() const { return degrees == 0.0f && shift == Vec2(0.0f); }
    // Screen point of a laid-out point, and back.
    Vec2 Apply(const Vec2& point) const;
    Vec2 Undo(const Vec2& point) const;
    // This turn applied after `inner` (a child's own turn inside its parent's).
    UiTurn After(const UiTurn& inner) const;
};

}  // namespace engine
