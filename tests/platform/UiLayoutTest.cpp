/*
 * Places children with the row, column and grid layout groups and the content size fitter, then
 * compares where they end up. The fixture holds a canvas with one group node; a test adds a layout
 * component and children to it, triggers a layout and reads each child's box relative to the
 * group. Some tests call Rebuild directly to check the arithmetic. Others run engine frames
 * instead, to check that the engine notices by itself when a layout is due.
 */
#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using eng::Vec2;

struct Box
{
    float left, top, width, height; // from the group's top-left corner, y down

    bool operator==(const Box&) const = default;
};

// GoogleTest uses this to print both boxes when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "{" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << "}";
}

// A 600 × 400 group in the middle of a 1080 × 1920 canvas.
struct UiLayoutFixture : ::testing::Test
{
    eng::Engine engine;
    eng::Node& canvasNode = engine.Root().CreateChild("Canvas");
    eng::Canvas& canvas = canvasNode.AddComponent<eng::Canvas>();
    eng::Node& groupNode = canvasNode.CreateChild("Group");
    eng::RectTransform& group = groupNode.AddComponent<eng::RectTransform>();

    UiLayoutFixture() { group.sizeDelta = {600, 400}; }

    eng::RectTransform& AddChild(const std::string& name, Vec2 size = {100, 50})
    {
        auto& rt = groupNode.CreateChild(name).AddComponent<eng::RectTransform>();
        rt.sizeDelta = size;
        return rt;
    }

    // Corner 0 is the bottom-left, 1 the top-left and 2 the top-right. World y points up, so the
    // distance down from the group's top is the group's y minus the child's.
    Box BoxOf(const eng::RectTransform& child) const
    {
        auto g = group.WorldCorners();
        auto c = child.WorldCorners();
        // Rounding to hundredths removes float noise from the world positions, which the exact ==
        // of Box would otherwise report as a difference.
        auto round = [](float v) { return std::round(v * 100.0f) / 100.0f; };
        return {round(c[1].x - g[1].x), round(g[1].y - c[1].y), round(c[2].x - c[1].x), round(c[1].y - c[0].y)};
    }
};

TEST_F(UiLayoutFixture, HorizontalRowKeepsChildSizesAndAligns)
{
    auto& layout = groupNode.AddComponent<eng::HorizontalLayoutGroup>();
    layout.spacing = 10;
    layout.padding = {5, 5, 5, 5};
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    auto& a = AddChild("A");
    auto& b = AddChild("B", {80, 60});
    auto& hidden = AddChild("Hidden");
    // An inactive child takes neither width nor spacing, so C starts at 5 + 100 + 10 + 80 + 10 =
    // 205.
    hidden.GetNode().SetActive(false);
    auto& c = AddChild("C");
    layout.Rebuild();
    EXPECT_EQ(BoxOf(a), (Box{5, 5, 100, 50}));
    EXPECT_EQ(BoxOf(b), (Box{115, 5, 80, 60}));
    EXPECT_EQ(BoxOf(c), (Box{205, 5, 100, 50}));

    // Centred: the 300-wide row sits in the middle; each child centred in the row's height.
    layout.childAlignment = eng::TextAlignment::Center;
    // The padding leaves 590 × 390. The row starts at 5 + (590 - 300) / 2 = 150, A's top is 5 +
    // (390 - 50) / 2 = 175 and the taller B's is 5 + (390 - 60) / 2 = 170.
    layout.Rebuild();
    EXPECT_EQ(BoxOf(a), (Box{150, 175, 100, 50}));
    EXPECT_EQ(BoxOf(b), (Box{260, 170, 80, 60}));
    // Along the row the sizes, gaps and padding add up: 280 + 20 + 10. Across it the tallest child
    // counts: 60 + 10.
    EXPECT_FLOAT_EQ(layout.PreferredSize(0), 310.0f);
    EXPECT_FLOAT_EQ(layout.PreferredSize(1), 70.0f);
}

TEST_F(UiLayoutFixture, VerticalColumnSharesSpaceByPreferredAndFlexibleSizes)
{
    auto& layout = groupNode.AddComponent<eng::VerticalLayoutGroup>();
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandHeight = false;
    auto& header = AddChild("Header");
    header.GetNode().AddComponent<eng::LayoutElement>().preferredHeight = 100;
    auto& body = AddChild("Body");
    auto& bodySize = body.GetNode().AddComponent<eng::LayoutElement>();
    bodySize.preferredHeight = 50;
    // Header sets no flexible height and forced expansion is off, so Body is the only one to claim
    // the leftover height.
    bodySize.flexibleHeight = 1;
    auto& floating = AddChild("Floating", {20, 20});
    // The layout neither moves this child nor keeps room for it, so the other two share the full
    // 400.
    floating.GetNode().AddComponent<eng::LayoutElement>().ignoreLayout = true;
    floating.anchoredPosition = {7, 7};
    layout.Rebuild();
    EXPECT_EQ(BoxOf(header), (Box{0, 0, 600, 100}));
    EXPECT_EQ(BoxOf(body), (Box{0, 100, 600, 300})); // 50 preferred + all 250 left over
    EXPECT_EQ(floating.anchoredPosition, (Vec2{7, 7}));

    // Too little room: sizes shrink from preferred towards min.
    header.GetNode().GetComponent<eng::LayoutElement>()->minHeight = 20;
    bodySize.minHeight = 10;
    // (90 - 30) / (150 - 30) = 0.5, so Header gets 20 + 0.5 × 80 = 60 and Body gets 10 + 0.5 × 40
    // = 30, which together fill the 90.
    group.sizeDelta.y = 90; // min total 30, preferred 150 → halfway
    layout.Rebuild();
    EXPECT_EQ(BoxOf(header), (Box{0, 0, 600, 60}));
    EXPECT_EQ(BoxOf(body), (Box{0, 60, 600, 30}));
}

struct GridCase
{
    // Used as the suffix of the test name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    eng::GridCorner corner;
    eng::GridAxis axis;
    eng::GridConstraint constraint;
    int count;
    // Needs at least count entries, because the test indexes it by child without checking its
    // size.
    std::vector<Vec2> expectedTopLeft; // per child
};

// Cells of 100 with gaps of 10 give steps of 110. The start corner changes the filling order
// inside the block of cells, not the block's place: from the lower right, five cells in two
// columns begin at {110, 220} and the fifth stands alone at {110, 0}, while the block still
// touches the group's top-left corner.
const GridCase GRID_CASES[] = {
    {"TwoColumnsFromUpperLeft",
     eng::GridCorner::UpperLeft,
     eng::GridAxis::Horizontal,
     eng::GridConstraint::FixedColumnCount,
     5,
     {{0, 0}, {110, 0}, {0, 110}, {110, 110}, {0, 220}}},
    {"TwoColumnsFromLowerRight",
     eng::GridCorner::LowerRight,
     eng::GridAxis::Horizontal,
     eng::GridConstraint::FixedColumnCount,
     5,
     {{110, 220}, {0, 220}, {110, 110}, {0, 110}, {110, 0}}},
    {"TwoRowsFillingDown",
     eng::GridCorner::UpperLeft,
     eng::GridAxis::Vertical,
     eng::GridConstraint::FixedRowCount,
     3,
     {{0, 0}, {0, 110}, {110, 0}}},
    // 600 wide fits five 100-wide cells with 10 spacing.
    {"FlexibleWraps",
     eng::GridCorner::UpperLeft,
     eng::GridAxis::Horizontal,
     eng::GridConstraint::Flexible,
     6,
     {{0, 0}, {110, 0}, {220, 0}, {330, 0}, {440, 0}, {0, 110}}},
};

// The fixture already derives from Test, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class UiGridTest : public UiLayoutFixture, public ::testing::WithParamInterface<GridCase>
{
};

TEST_P(UiGridTest, CellsFillFromTheStartCornerAlongTheStartAxis)
{
    const GridCase& c = GetParam();
    auto& grid = groupNode.AddComponent<eng::GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.spacing = {10, 10};
    grid.startCorner = c.corner;
    grid.startAxis = c.axis;
    grid.constraint = c.constraint;
    // Read as columns or as rows, depending on the constraint. The flexible case ignores it and
    // puts five cells in its first row.
    grid.constraintCount = 2;
    std::vector<eng::RectTransform*> cells;
    for (int i = 0; i < c.count; ++i)
    {
        // The 1 × 1 size differs from the cell size, so a box of 100 × 100 proves that the grid
        // sized the child.
        cells.push_back(&AddChild("Cell" + std::to_string(i), {1, 1}));
    }
    grid.Rebuild();
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        Box box = BoxOf(*cells[i]);
        EXPECT_EQ((Vec2{box.left, box.top}), c.expectedTopLeft[i]) << "cell " << i;
        EXPECT_EQ((Vec2{box.width, box.height}), (Vec2{100, 100})) << "cell " << i;
    }
}

// GRID_CASES holds vectors and is filled at start-up, so it has to be defined above this line in
// the same file.
INSTANTIATE_TEST_SUITE_P(Cases, UiGridTest, ::testing::ValuesIn(GRID_CASES),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(UiLayoutFixture, GroupLaysOutAgainOnlyWhenItsChildrenChange)
{
    auto& layout = groupNode.AddComponent<eng::HorizontalLayoutGroup>();
    layout.childForceExpandWidth = false;
    auto& a = AddChild("A");
    engine.RunFrames(1);
    EXPECT_EQ(BoxOf(a).left, 0.0f);

    // A tween nudging a laid-out child keeps its offset while nothing else changes.
    a.anchoredPosition.y -= 30;
    // With y pointing up, subtracting 30 moves the child down to a top of 30. A group that laid
    // out on every frame would have put it back to 0.
    engine.RunFrames(2);
    EXPECT_EQ(BoxOf(a).top, 30.0f);

    auto& b = AddChild("B");
    // B was added second and now comes before A. The new layout moves A right by B's 100 and also
    // wipes out its nudge.
    groupNode.Child(1).SetSiblingIndex(0); // new child first
    engine.RunFrames(1);
    EXPECT_EQ(BoxOf(b).left, 0.0f);
    EXPECT_EQ(BoxOf(a).left, 100.0f);
    EXPECT_EQ(BoxOf(a).top, 0.0f);

    b.GetNode().SetActive(false);
    engine.RunFrames(1);
    EXPECT_EQ(BoxOf(a).left, 0.0f);
}

// The group keeps its children and their components between frames: every change to them still
// lays it out again.
TEST_F(UiLayoutFixture, GroupSeesEveryChangeToItsChildrenAndTheirComponents)
{
    auto& layout = groupNode.AddComponent<eng::HorizontalLayoutGroup>();
    layout.childForceExpandWidth = false;
    // Widths now come from the preferred sizes, so B's left edge shows the width A takes up in
    // each step below.
    layout.childControlWidth = true;
    auto& a = AddChild("A");
    auto& b = AddChild("B");
    auto& aElement = a.GetNode().AddComponent<eng::LayoutElement>();
    aElement.preferredWidth = 100;
    auto& bElement = b.GetNode().AddComponent<eng::LayoutElement>();
    bElement.preferredWidth = 150;
    engine.RunFrames(2);
    EXPECT_EQ(BoxOf(b).left, 100.0f);

    aElement.preferredWidth = 120; // a field
    engine.RunFrames(1);
    EXPECT_EQ(BoxOf(b).left, 120.0f);

    a.GetNode().DestroyComponent(aElement); // a component leaves: A has no size of its own
    engine.RunFrames(1);
    EXPECT_EQ(BoxOf(b).left, 0.0f);

    auto& again = a.GetNode().AddComponent<eng::LayoutElement>(); // and joins
    again.preferredWidth = 80;
    engine.RunFrames(1);
    EXPECT_EQ(BoxOf(b).left, 80.0f);

    // A gives up its 80 while its node and element stay in place.
    again.ignoreLayout = true;
    engine.RunFrames(1);
    EXPECT_EQ(BoxOf(b).left, 0.0f);

    // A nested group: its own child joining changes the size it reports to the outer group.
    eng::Node& rowNode = groupNode.CreateChild("Row");
    auto& row = rowNode.AddComponent<eng::RectTransform>();
    auto& inner = rowNode.AddComponent<eng::HorizontalLayoutGroup>();
    inner.childControlWidth = true;
    inner.childForceExpandWidth = false;
    // Row goes first and A is still ignored, so B's left edge now shows Row's width.
    rowNode.SetSiblingIndex(0);
    engine.RunFrames(1);
    EXPECT_EQ(BoxOf(row).width, 0.0f);
    auto& cell = rowNode.CreateChild("Cell").AddComponent<eng::RectTransform>();
    cell.GetNode().AddComponent<eng::LayoutElement>().preferredWidth = 60;
    // One frame is enough for the new cell to widen Row to 60 and for the outer group to push B to
    // 60.
    engine.RunFrames(1);
    EXPECT_EQ(BoxOf(row).width, 60.0f);
    EXPECT_EQ(BoxOf(b).left, 60.0f);

    // A child moved away, and one whose RectTransform is destroyed, leave the row.
    rowNode.SetParent(canvasNode);
    engine.RunFrames(1);
    EXPECT_EQ(BoxOf(b).left, 0.0f);
    b.GetNode().SetSiblingIndex(0);
    auto& c = AddChild("C");
    c.GetNode().AddComponent<eng::LayoutElement>().preferredWidth = 10;
    engine.RunFrames(1);
    EXPECT_EQ(BoxOf(c).left, 150.0f);
    // The node and its layout element remain, but a child without a rect takes no room, so C moves
    // from 150 to 0. The reference b must not be used after this.
    b.GetNode().DestroyComponent(b);
    engine.RunFrames(1);
    EXPECT_EQ(BoxOf(c).left, 0.0f);
}

TEST_F(UiLayoutFixture, FitterGrowsScrollContentWithItsRows)
{
    // The size changes around the pivot, so a pivot at the top edge keeps that edge still and lets
    // the bottom move.
    group.pivot = {0.5f, 1.0f};
    auto& layout = groupNode.AddComponent<eng::VerticalLayoutGroup>();
    layout.spacing = 10;
    layout.padding.top = 20;
    layout.childForceExpandHeight = false;
    auto& fitter = groupNode.AddComponent<eng::ContentSizeFitter>();
    fitter.verticalFit = eng::FitMode::PreferredSize;
    Vec2 topBefore = group.WorldCorners()[1];
    for (int i = 0; i < 12; ++i)
    {
        AddChild("Row" + std::to_string(i), {600, 100});
    }
    engine.RunFrames(1);
    // 20 of padding, 1200 of rows and 110 of gaps make 1330.
    EXPECT_FLOAT_EQ(group.Size().y, 20 + 12 * 100 + 11 * 10);
    EXPECT_EQ(group.WorldCorners()[1], topBefore); // grows downwards from its top pivot
    // The last row starts at 20 + 1210 = 1230 and ends at 1330, exactly the group's new height.
    EXPECT_EQ(BoxOf(*eng::RectTransform::Of(groupNode.Child(11))).top, 20 + 11 * 110);
}

} // namespace
