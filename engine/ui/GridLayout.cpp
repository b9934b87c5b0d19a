/*
 * Computes grid geometry without touching any element: column count, total height and the
 * rectangle of each cell. Sizes are stored in reference pixels and scaled per axis on the way out.
 * Height and cell placement both take their columns from ColumnsFor, so they agree when given the
 * same width and scale.
 */
#include "GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"

namespace engine {

void GridLayout::ReadFields(FieldReader& fields) {
    Vec2 cell = cellSize_;
    fields.Read("CellSize", cell);
    SetCellSize(cell);
    Vec2 spacing = spacing_;
    fields.Read("Spacing", spacing);
    SetSpacing(spacing);
    int columns = columns_;
    fields.Read("Columns", columns);
    SetColumns(columns);
    std::vector<float> padding;
    fields.Read("Padding", padding);
    // A list of any other length leaves the padding unchanged.
    if (padding.size() == 4) {
        padLeft_ = std::max(0.0f, padding[0]);
        padRight_ = std::max(0.0f, padding[1]);
        padTop_ = std::max(0.0f, padding[2]);
        padBottom_ = std::max(0.0f, padding[3]);
    } else if (!padding.empty()) {
        Log::Error("A grid's Padding should be four numbers: left, right, top, bottom");
    }
    fields.Read("FitHeight", fitHeight_);
}

int GridLayout::ColumnsFor(float width, const Vec2& scale) const {
    if (columns_ > 0)
        return columns_;
    const float inner = width - (padLeft_ + padRight_) * scale.x;
    // The lower bound keeps the division below finite when the scale is zero.
    const float step = std::max((cellSize_.x + spacing_.x) * scale.x, 1e-3f);
    // The last column needs no spacing after it.
    const int fit = static_cast<int>(std::floor((inner + spacing_.x * scale.x) / step + 1e-4f));
    return std::max(1, fit);
}

float GridLayout::HeightFor(int count, float width, const Vec2& scale) const {
    const int columns = ColumnsFor(width, scale);
    // Rounds up so a partly filled row counts: 7 cells in 3 columns need (7 + 2) / 3 = 3 rows.
    const int rows = count <= 0 ? 0 : (count + columns - 1) / columns;
    const float cells = rows * cellSize_.y + std::max(0, rows - 1) * spacing_.y;
    return (cells + padTop_ + padBottom_) * scale.y;
}

ScreenRect GridLayout::CellRect(int index, const ScreenRect& area, const Vec2& scale) const {
    const int columns = ColumnsFor(area.width, scale);
    const int column = index % columns;
    const int row = index / columns;
    const float left = area.x + (padLeft_ + column * (cellSize_.x + spacing_.x)) * scale.x;
    // Screen y grows upward, so later rows subtract from the top edge. Index 4 in 3 columns is
    // column 1, row 1.
    const float top = area.Top() - (padTop_ + row * (cellSize_.y + spacing_.y)) * scale.y;
    return ScreenRect{left, top - cellSize_.y * scale.y, cellSize_.x * scale.x, cellSize_.y * scale.y};
}

}  // namespace engine
