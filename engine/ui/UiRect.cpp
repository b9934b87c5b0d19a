/*
 * Turns anchors, pivot, position and size into a screen rectangle, and works back from a wanted
 * point to the position that gives it. Place is plain arithmetic on the parent's rectangle. The
 * canvas-space getter and setter instead request a fresh placement for the current input screen on
 * every call, so they need no earlier Build.
 */
#include "UiRect.h"

#include <cmath>

#include "UiLayout.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"

namespace engine {

void UiRect::ReadFields(FieldReader& fields) {
    Vec2 anchor = anchorMin_;
    if (fields.Has("Anchor")) {
        fields.Read("Anchor", anchor);
        anchorMin_ = anchorMax_ = anchor;
    }
    // Read before the specific fields, so a Size or AnchorMin given along with Stretch still
    // overrides what it sets.
    bool stretch = false;
    fields.Read("Stretch", stretch);
    if (stretch) {
        anchorMin_ = Vec2(0.0f);
        anchorMax_ = Vec2(1.0f);
        size_ = Vec2(0.0f);
    }
    fields.Read("AnchorMin", anchorMin_);
    fields.Read("AnchorMax", anchorMax_);
    fields.Read("Pivot", pivot_);
    fields.Read("Position", position_);
    fields.Read("Size", size_);
    fields.Read("BlocksPointer", blocksPointer_);
}

void UiRect::SetAnchors(const Vec2& min, const Vec2& max) {
    anchorMin_ = min;
    anchorMax_ = max;
}

ScreenRect UiRect::Place(const ScreenRect& parent, const Vec2& scale, const Vec2& objectScale) const {
    const Vec2 parentMin(parent.x, parent.y);
    const Vec2 parentSize(parent.width, parent.height);
    const Vec2 low = parentMin + anchorMin_ * parentSize;
    const Vec2 high = parentMin + anchorMax_ * parentSize;
    // A 200-pixel span with Size -40 at scale 2 gives 120 pixels; a Size of -120 would give -40
    // and is held at zero.
    const Vec2 size = glm::max((high - low) + size_ * scale, Vec2(0.0f));
    const Vec2 pivotPoint = low + (high - low) * pivot_ + position_ * scale;
    // Scaled after the pivot point is fixed, so that point stays put: 120 pixels at object scale
    // 0.5, centred on 100, become 60 starting at 70.
    const Vec2 scaled = size * objectScale;
    const Vec2 min = pivotPoint - scaled * pivot_;
    return ScreenRect{min.x, min.y, scaled.x, scaled.y};
}

namespace {

std::optional<UiLayout::Placement> PlaceOnScreen(const SceneObject& object) {
    return UiLayout::PlaceAlone(object, static_cast<float>(Input::ScreenWidth()),
                                static_cast<float>(Input::ScreenHeight()));
}

// Reverses Place's last step, so the object's own scale cancels out.
Vec2 PivotPoint(const ScreenRect& rect, const Vec2& pivot) {
    return Vec2(rect.x, rect.y) + Vec2(rect.width, rect.height) * pivot;
}

}  // namespace

std::optional<Vec2> UiRect::CanvasPosition() const {
    const auto placed = PlaceOnScreen(*Object());
    if (!placed)
        return std::nullopt;
    // Where the pivot is drawn: an element turns about its own pivot, so only its parents' turns
    // move it.
    return placed->parentTurn.Apply(PivotPoint(placed->rect, pivot_)) / placed->canvasScale;
}

bool UiRect::SetCanvasPosition(const Vec2& point) {
    const auto placed = PlaceOnScreen(*Object());
    if (!placed)
        return false;
    // The laid-out (unturned) screen point that the parents' turns draw at `point`.
    const Vec2 wanted = placed->parentTurn.Undo(point * placed->canvasScale);
    const Vec2 now = PivotPoint(placed->rect, pivot_);
    // Position counts reference pixels at the parent's scale.
    const Vec2 perPositionUnit = placed->parentScale;
    // Both axes are checked before position_ changes, so a failure leaves it untouched.
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(perPositionUnit[axis]) < 1e-6f)
            return false;  // a parent scaled to nothing: no position reaches the point
    }
    // A correction to the present position, so anchors need not be solved: 30 pixels at parent
    // scale 2 add 15.
    position_ += (wanted - now) / perPositionUnit;
    return true;
}

}  // namespace engine
