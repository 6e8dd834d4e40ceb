/*
 * Computes the sizes a grid reports to its parent layout and places its children in equal cells.
 * Both work from a cell count per axis: fixed by the constraint, derived from the child count, or
 * taken from the current rectangle in FittingCells. SetLayout then shrinks that grid to the cells
 * in use, aligns the block through StartOffset and turns each child index into a column and row.
 */
#include "platform/ui/GridLayoutGroup.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace eng
{

namespace
{

int CeilDiv(int a, int b)
{
    return b <= 0 ? a : (a + b - 1) / b;
}

float Along(Vec2 v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

} // namespace

void GridLayoutGroup::AppendSettings(LayoutSignature& s) const
{
    // Sizes enter the signature in whole thousandths, so a change too small to alter that integer
    // does not trigger a new layout.
    for (float v : {cellSize.x, cellSize.y, spacing.x, spacing.y})
    {
        s.Put(static_cast<std::uint64_t>(static_cast<std::int64_t>(v * 1000.0f)));
    }
    // Packs the enums into four bits each, with the count above them from bit 12, so no two
    // settings overlap.
    s.Put(static_cast<std::uint64_t>(startCorner) | static_cast<std::uint64_t>(startAxis) << 4 |
          static_cast<std::uint64_t>(constraint) << 8 | static_cast<std::uint64_t>(ConstraintCount()) << 12);
}

float GridLayoutGroup::SpanOf(int axis, int cells) const
{
    float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    // Each cell brings one spacing and the surplus last one is taken off: 3 cells of 100 with
    // spacing 10 and no padding span 330 - 10 = 320.
    return pad + (Along(cellSize, axis) + Along(spacing, axis)) * static_cast<float>(cells) - Along(spacing, axis);
}

int GridLayoutGroup::FittingCells(int axis) const
{
    float step = Along(cellSize, axis) + Along(spacing, axis);
    if (step <= 0.0f)
    {
        return INT_MAX;
    }
    float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    // One extra spacing is added because n cells have only n - 1 gaps: in 320 units, cells of 100
    // with spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding from losing a cell on an exact
    // fit.
    float room = Along(Rect().Size(), axis) - pad + Along(spacing, axis) + 0.001f;
    return std::max(1, static_cast<int>(std::floor(room / step)));
}

float GridLayoutGroup::MinSize(int axis) const
{
    int count = Count();
    int cells = 1;
    bool columns = axis == 0;
    if (constraint == GridConstraint::FixedColumnCount)
    {
        cells = columns ? ConstraintCount() : CeilDiv(count, ConstraintCount());
    }
    else if (constraint == GridConstraint::FixedRowCount)
    {
        cells = columns ? CeilDiv(count, ConstraintCount()) : ConstraintCount();
    }
    else
    {
        // A flexible grid can narrow to one column, but its height follows from the columns that
        // fit the current width, so the width must be settled before the height is read.
        cells = columns ? 1 : CeilDiv(count, FittingCells(0));
    }
    return SpanOf(axis, cells);
}

float GridLayoutGroup::PreferredSize(int axis) const
{
    if (constraint == GridConstraint::Flexible && axis == 0)
    {
        int count = Count();
        // Aims for a roughly square grid: 10 children give ceil(3.16) = 4 columns.
        return SpanOf(0, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
    }
    return MinSize(axis);
}

void GridLayoutGroup::SetLayout(const std::vector<RectTransform*>& children)
{
    int count = static_cast<int>(children.size());
    // Beyond saving work, this keeps the upper bounds of the clamps below at 1 or more, as
    // std::clamp requires.
    if (count == 0)
    {
        return;
    }
    int columns = 1;
    int rows = 1;
    if (constraint == GridConstraint::FixedColumnCount)
    {
        columns = ConstraintCount();
        rows = std::max(1, CeilDiv(count, columns));
    }
    else if (constraint == GridConstraint::FixedRowCount)
    {
        rows = ConstraintCount();
        columns = std::max(1, CeilDiv(count, rows));
    }
    else
    {
        columns = FittingCells(0);
        rows = FittingCells(1);
    }
    bool horizontalFirst = startAxis == GridAxis::Horizontal;
    int perMainAxis = horizontalFirst ? columns : rows;
    // Counts only occupied columns, so alignment centres what is visible. With 4 children, 3 fixed
    // columns and vertical filling there are 2 rows, hence 2 used columns.
    int usedColumns = horizontalFirst ? std::clamp(columns, 1, count) : std::clamp(columns, 1, CeilDiv(count, rows));
    int usedRows = horizontalFirst ? std::clamp(rows, 1, CeilDiv(count, columns)) : std::clamp(rows, 1, count);
    Vec2 required{static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                  static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y};
    Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < count; ++i)
    {
        int x = horizontalFirst ? i % perMainAxis : i / perMainAxis;
        int y = horizontalFirst ? i / perMainAxis : i % perMainAxis;
        // Mirrors within the used columns, not the available ones, so the block keeps its aligned
        // position whichever corner is filled first.
        x = fromRight ? usedColumns - 1 - x : x;
        y = fromBottom ? usedRows - 1 - y : y;
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

} // namespace eng
