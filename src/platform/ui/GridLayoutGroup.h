#pragma once
// Places the children in a grid of equal cells, filling along startAxis from startCorner. The
// number of columns (or rows) is fixed by the constraint, or with Flexible as many as fit.

#include "platform/ui/LayoutGroup.h"

namespace eng
{

enum class GridCorner
{
    UpperLeft = 0,
    UpperRight = 1,
    LowerLeft = 2,
    LowerRight = 3,
};

enum class GridAxis
{
    Horizontal,
    Vertical,
};

enum class GridConstraint
{
    Flexible,
    FixedColumnCount,
    FixedRowCount,
};

class GridLayoutGroup : public LayoutGroup
{
public:
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2; // columns or rows, at least 1

    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    float FlexibleSize(int) const override { return 0.0f; }

protected:
    void SetLayout(const std::vector<RectTransform*>& children) override;
    void AppendSettings(LayoutSignature& signature) const override;

private:
    int Count() const { return LayoutChildCount(); }
    int ConstraintCount() const { return constraintCount < 1 ? 1 : constraintCount; }
    // Cells that fit along an axis in the current rectangle (at least 1).
    int FittingCells(int axis) const;
    float SpanOf(int axis, int cells) const;
};

} // namespace eng
