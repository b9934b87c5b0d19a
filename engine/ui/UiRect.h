#pragma once

#include <optional>

#include "ScreenRect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Where an interface element sits inside its parent's rectangle, in reference pixels. The anchors
// are fractions of the parent (0, 0 bottom-left to 1, 1 top-right); with both anchors equal the
// element has the size `Size`, with them apart it spans the anchors and `Size` is added to that span
// (so a stretched element with Size [-40, -40] keeps 20 pixels from each edge). `Position` moves the
// pivot away from its anchored place; the pivot (a fraction of the element) is also the point the
// object's scale grows from. Elements without a UiRect fill their parent.
//
// Template fields: "AnchorMin", "AnchorMax" ([0.5, 0.5] each), "Anchor" (sets both), "Stretch" (true:
// anchors at the parent's corners), "Pivot" ([0.5, 0.5]), "Position" ([0, 0]), "Size" ([100, 100]),
// "BlocksPointer" (true: pictures and controls here take the pointer).
class UiRect : public Component {
public:
    void ReadFields(FieldReader& fields) override;

    const Vec2& AnchorMin() const { return anchorMin_; }
    const Vec2& AnchorMax() const { return anchorMax_; }
    void SetAnchors(const Vec2& min, const Vec2& max);
    const Vec2& Pivot() const { return pivot_; }
    void SetPivot(const Vec2& pivot) { pivot_ = pivot; }
    const Vec2& Position() const { return position_; }
    void SetPosition(const Vec2& position) { position_ = position; }
    const Vec2& Size() const { return size_; }
    void SetSize(const Vec2& size) { size_ = size; }
    bool BlocksPointer() const { return blocksPointer_; }
    void SetBlocksPointer(bool blocks) { blocksPointer_ = blocks; }

    // The element's pivot point in the space every element of its canvas shares, whatever its
    // parents: reference pixels from the canvas's bottom-left corner, y up, as the layout places it
    // on the current screen (engine::Input's size). Empty when it is hidden or under no canvas.
    std::optional<Vec2> CanvasPosition() const;
    // Moves the element so that its pivot stands at `point` of that space, by changing Position;
    // the layout keeps it there while its parent stays put. False (nothing moves) when it is hidden
    // or under no canvas.
    bool SetCanvasPosition(const Vec2& point);

    // The element's rectangle in screen pixels inside `parent`, with `scale` screen pixels per
    // reference pixel (per axis) and the object's own scale applied about the pivot.
    ScreenRect Place(const ScreenRect& parent, const Vec2& scale, const Vec2& objectScale = Vec2(1.0f)) const;

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 position_{0.0f, 0.0f};
    Vec2 size_{100.0f, 100.0f};
    bool blocksPointer_ = true;
};

}  // namespace engine
