#pragma once

#include <vector>

#include "ScreenRect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Places the active children of its element in a grid of equal cells, row by row from the top-left,
// overriding their own rectangles. With "FitHeight" the element grows or shrinks downward from its
// top edge to hold every row (a scroll area's content, say).
//
// Template fields: "CellSize" ([200, 200], reference pixels), "Spacing" ([0, 0]), "Columns" (0: as
// many as fit the width), "Padding" ([left, right, top, bottom], all 0), "FitHeight" (false).
class GridLayout : public Component {
public:
    void ReadFields(FieldReader& fields) override;

    const Vec2& CellSize() const { return cellSize_; }
    void SetCellSize(const Vec2& size) { cellSize_ = glm::max(size, Vec2(1.0f)); }
    const Vec2& Spacing() const { return spacing_; }
    void SetSpacing(const Vec2& spacing) { spacing_ = glm::max(spacing, Vec2(0.0f)); }
    int Columns() const { return columns_; }
    void SetColumns(int columns) { columns_ = columns < 0 ? 0 : columns; }
    bool FitHeight() const { return fitHeight_; }
    void SetFitHeight(bool fit) { fitHeight_ = fit; }

    // With `scale` screen pixels per reference pixel (per axis):
    // the columns used in an area `width` screen pixels wide (at least one);
    int ColumnsFor(float width, const Vec2& scale) const;
    // the height in screen pixels that `count` cells need in an area `width` wide;
    float HeightFor(int count, float width, const Vec2& scale) const;
    // the rectangle of cell `index` in `area`.
    ScreenRect CellRect(int index, const ScreenRect& area, const Vec2& scale) const;

private:
    Vec2 cellSize_{200.0f, 200.0f};
    Vec2 spacing_{0.0f, 0.0f};
    int columns_ = 0;
    float padLeft_ = 0, padRight_ = 0, padTop_ = 0, padBottom_ = 0;
    bool fitHeight_ = false;
};

}  // namespace engine
