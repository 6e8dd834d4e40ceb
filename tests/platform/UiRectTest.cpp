/*
 * Checks how anchors, pivots, scales, canvases and fill settings turn into coordinates, with y
 * pointing up. The rectangle tests share a fixture with a centred panel, change fields or the node
 * tree, and read corners, size or pivot straight afterwards; no frame is run, so the getters must
 * answer from the current state. The scaler tests build an engine per screen size, and the image
 * test needs no canvas.
 */
#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using eng::Rect;
using eng::Vec2;

// Both checks are non-fatal, so a wrong x does not hide a wrong y.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A 1080 × 1920 screen with a canvas matching it one to one, and a 400 × 200 panel at its centre.
struct UiRectFixture : ::testing::Test
{
    // Members are built in declaration order and each reference below is obtained from a member
    // above it, so the engine must stay first and parents ahead of their children.
    eng::Engine engine;
    eng::Node& canvasNode = engine.Root().CreateChild("Canvas");
    eng::Canvas& canvas = canvasNode.AddComponent<eng::Canvas>();
    eng::CanvasScaler& scaler = canvasNode.AddComponent<eng::CanvasScaler>();
    eng::Node& panelNode = canvasNode.CreateChild("Panel");
    eng::RectTransform& panel = panelNode.AddComponent<eng::RectTransform>();

    UiRectFixture() { panel.sizeDelta = {400.0f, 200.0f}; }

    eng::RectTransform& AddChild(eng::Node& parent, const char* name)
    {
        return parent.CreateChild(name).AddComponent<eng::RectTransform>();
    }
};

struct AnchorCase
{
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedCanvasRect; // in canvas space, for the 400 × 200 parent centred at (540, 960)
};

// The parent spans x 340..740 and y 860..1060.
const AnchorCase ANCHOR_CASES[] = {
    {"CentrePoint", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
    {"CentrePointMoved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {500, 915, 100, 50}},
    {"BottomLeftPivotAtCorner", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {340, 860, 100, 50}},
    {"TopRightPointPivotCentre", {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {690, 1035, 100, 50}},
    {"TopRightPivotTopRight", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 50}, {635, 1005, 100, 50}},
    {"StretchBothWithInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {350, 880, 380, 160}},
    {"StretchWidthPinnedTop", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {340, 1030, 400, 30}},
    {"StretchHeightLeftHalf", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {340, 860, 200, 200}},
};

// UiRectFixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class UiAnchorTest : public UiRectFixture, public ::testing::WithParamInterface<AnchorCase>
{
};

TEST_P(UiAnchorTest, ChildRectangleFollowsAnchorsPivotAndOffsets)
{
    const AnchorCase& c = GetParam();
    eng::RectTransform& child = AddChild(panelNode, "Child");
    // On each axis the size is the anchor span times the parent's size, plus sizeDelta:
    // StretchBothWithInset gives 400 - 20 = 380 by 200 - 40 = 160. With both anchors on one point,
    // the pivot lies there plus anchoredPosition: TopRightPivotTopRight puts it at (740 - 5, 1060
    // - 5) = (735, 1055), so the bottom-left corner is (635, 1005).
    child.anchorMin = c.anchorMin;
    child.anchorMax = c.anchorMax;
    child.pivot = c.pivot;
    child.anchoredPosition = c.anchoredPosition;
    child.sizeDelta = c.sizeDelta;

    // Corners run clockwise: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right. Without
    // rotation, 0 and 2 are the minimum and maximum.
    auto corners = child.WorldCorners();
    ExpectNear(corners[0], c.expectedCanvasRect.Min(), "bottom-left");
    ExpectNear(corners[2], c.expectedCanvasRect.Max(), "top-right");
    ExpectNear(child.Size(), c.expectedCanvasRect.Size(), "size");
    // The pivot sits at its fraction of the rectangle.
    Vec2 expectedPivot = c.expectedCanvasRect.Min() +
                         Vec2{c.pivot.x * c.expectedCanvasRect.width, c.pivot.y * c.expectedCanvasRect.height};
    // Position() is the pivot in canvas space, not the centre: StretchWidthPinnedTop has pivot
    // (0.5, 1), which gives (340 + 200, 1030 + 30) = (540, 1060).
    ExpectNear(child.Position(), expectedPivot, "pivot");
}

// The case name becomes part of the test name, so it must be unique in the table and use just
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UiAnchorTest, ::testing::ValuesIn(ANCHOR_CASES),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(UiRectFixture, StretchedChildFollowsItsParentWhenTheParentResizes)
{
    eng::RectTransform& child = AddChild(panelNode, "Fill");
    child.anchorMin = {0, 0};
    child.anchorMax = {1, 1};
    child.sizeDelta = {-10, -10};
    panel.sizeDelta = {600, 300};
    ExpectNear(child.Size(), {590, 290}, "size after parent resize");
    child.SetSizeWithCurrentAnchors(eng::RectAxis::Horizontal, 100);
    ExpectNear(child.Size(), {100, 290}, "explicit width keeps stretch anchors");
    // The anchors still span the parent's full 600, so a width of 100 is stored as 100 - 600 =
    // -500.
    EXPECT_FLOAT_EQ(child.sizeDelta.x, -500.0f);
}

TEST_F(UiRectFixture, ScaleAndRotationApplyAroundThePivot)
{
    // Half extents of 200 and 100 become 400 and 50 around (540, 960): x 140..940, y 910..1010.
    panelNode.localScale = {2.0f, 0.5f, 1.0f};
    auto scaled = panel.WorldCorners();
    ExpectNear(scaled[0], {140, 910}, "scaled bottom-left");
    ExpectNear(scaled[2], {940, 1010}, "scaled top-right");

    panelNode.localScale = eng::Vec3::One();
    panelNode.localRotation = eng::Quat::Euler({0, 0, 90});
    auto rotated = panel.WorldCorners();
    // A quarter turn anticlockwise: the bottom-left corner goes to the bottom-right.
    ExpectNear(rotated[0], {640, 760}, "rotated bottom-left");
    // The turned panel covers x 440..640 and y 760..1160. (630, 1150) is inside; (730, 1050) is
    // outside, though the unrotated panel would contain it, so ignoring the rotation fails here.
    EXPECT_TRUE(panel.ContainsCanvasPoint({540 + 90, 960 + 190}));
    EXPECT_FALSE(panel.ContainsCanvasPoint({540 + 190, 960 + 90}));
}

TEST_F(UiRectFixture, SetPositionAndReparentingKeepTheCanvasPoint)
{
    eng::RectTransform& child = AddChild(panelNode, "Child");
    // The corner anchor and the doubled panel make SetPosition undo an offset and a scale: the
    // anchor lands at (940, 760), so reaching (100, 200) takes an anchoredPosition of (-420,
    // -280).
    child.anchorMin = {1, 0};
    child.anchorMax = {1, 0};
    panelNode.localScale = {2, 2, 1};
    child.SetPosition({100, 200});
    ExpectNear(child.Position(), {100, 200}, "after SetPosition");

    eng::RectTransform& other = AddChild(canvasNode, "Other");
    other.anchoredPosition = {-300, 400};
    // Passing true keeps the canvas point. The new parent is unscaled and centred at (240, 1360),
    // so the stored offset has to change for the child to stay put.
    child.SetParent(other.GetNode(), true);
    EXPECT_EQ(child.GetNode().Parent(), &other.GetNode());
    ExpectNear(child.Position(), {100, 200}, "after reparent");
}

TEST_F(UiRectFixture, InsetFromAnEdgePinsTheElementToThatEdge)
{
    eng::RectTransform& child = AddChild(panelNode, "Child");
    // Each call sets one axis and must leave the other alone. Vertically that is 1060 - 10 = 1050
    // down to 1000; horizontally 340 + 20 = 360 across to 440.
    child.SetInsetAndSizeFromParentEdge(eng::RectEdge::Top, 10, 50);
    child.SetInsetAndSizeFromParentEdge(eng::RectEdge::Left, 20, 80);
    auto corners = child.WorldCorners();
    ExpectNear(corners[1], {360, 1050}, "top-left corner");
    ExpectNear(corners[3], {440, 1000}, "bottom-right corner");
}

TEST_F(UiRectFixture, NodeWithoutRectTransformCutsTheSubtreeOffTheInterface)
{
    // A plain node between two RectTransforms breaks the chain: the element below finds no canvas,
    // even though one exists higher up.
    eng::Node& plain = panelNode.CreateChild("Plain3D");
    eng::RectTransform& below = AddChild(plain, "Below");
    EXPECT_TRUE(panel.IsUi());
    EXPECT_EQ(panel.GetCanvas(), &canvas);
    EXPECT_FALSE(below.IsUi());
    EXPECT_EQ(below.GetCanvas(), nullptr);
    EXPECT_FALSE(below.ContainsCanvasPoint({540, 960}));
    EXPECT_FALSE(below.ContainsScreenPoint({540, 960}));
}

TEST_F(UiRectFixture, ElementScaledToZeroContainsNothing)
{
    panelNode.localScale = {0, 0, 1};
    EXPECT_FALSE(panel.ContainsCanvasPoint({540, 960}));
    // A zero scale has no inverse, so the conversion returns false and `local` holds no usable
    // answer.
    Vec2 local;
    EXPECT_FALSE(panel.CanvasToLocal({540, 960}, local));
}

// The walk up the chain keeps which components the nodes carry: each way that changes (a new
// parent, a canvas or scaler joining or leaving, a RectTransform destroyed) shows at once, as do
// the fields and the screen.
TEST_F(UiRectFixture, ElementsFollowEveryChangeOfTheChainAbove)
{
    eng::RectTransform& child = AddChild(panelNode, "Child");
    child.anchorMin = {0, 0};
    child.anchorMax = {1, 1};
    child.sizeDelta = {0, 0};
    ExpectNear(child.Size(), {400, 200}, "stretched over the panel");
    ExpectNear(child.Position(), {540, 960}, "at the canvas centre");

    panel.sizeDelta = {500, 300};
    ExpectNear(child.Size(), {500, 300}, "panel resized");

    eng::Node& otherNode = canvasNode.CreateChild("Other");
    eng::RectTransform& other = otherNode.AddComponent<eng::RectTransform>();
    other.sizeDelta = {100, 50};
    other.anchoredPosition = {200, 0};
    // Called with the parent alone, SetParent keeps the layout fields rather than the place, so
    // the child stretches over the new 100 × 50 rectangle.
    child.GetNode().SetParent(otherNode);
    ExpectNear(child.Size(), {100, 50}, "moved to another parent");
    ExpectNear(child.Position(), {740, 960}, "under the other parent");

    scaler.matchWidthOrHeight = 1.0f;
    engine.SetScreenSize({540, 1920});
    // 1920 / 1920 = 1, so the canvas is 540 units wide; its centre at 270 plus the offset of 200
    // gives x = 470.
    EXPECT_NEAR(canvas.ScaleFactor(), 1.0f, 1e-6f);
    ExpectNear(child.Position(), {470, 960}, "narrower screen, height matched");
    scaler.matchWidthOrHeight = 0.0f;
    EXPECT_NEAR(canvas.ScaleFactor(), 0.5f, 1e-6f);
    canvasNode.DestroyComponent(scaler);
    EXPECT_NEAR(canvas.ScaleFactor(), 1.0f, 1e-6f);
    ExpectNear(canvas.Size(), {540, 1920}, "without a scaler");

    // A canvas on the parent makes it a root of its own; the outer one stops being the root.
    eng::Canvas& inner = otherNode.AddComponent<eng::Canvas>();
    EXPECT_TRUE(inner.IsRootCanvas() == false);
    EXPECT_TRUE(child.IsUi());
    eng::Node& loose = engine.Root().CreateChild("Loose");
    otherNode.SetParent(loose);
    // No canvas is left above, so this one becomes a root and takes the screen's size instead of
    // the 100 × 50 in its RectTransform.
    EXPECT_TRUE(inner.IsRootCanvas());
    ExpectNear(child.Size(), {540, 1920}, "stretched over a root canvas of its own");
    otherNode.DestroyComponent(inner);
    EXPECT_FALSE(child.IsUi()) << "the parent carries a RectTransform but no canvas leads to it";

    otherNode.SetParent(canvasNode);
    EXPECT_TRUE(child.IsUi());
    // The chain was restored just before, so the loss checked next comes from the RectTransform
    // and not from a missing canvas.
    otherNode.DestroyComponent(other);
    EXPECT_FALSE(child.IsUi()) << "a destroyed RectTransform cuts the chain";
    ExpectNear(child.Size(), {0, 0}, "off the interface");
}

// `match` is 0 for width, 1 for height. The expected scale is the screen over 1080 × 1920 on that
// axis: 2400 / 1920 = 1.25 for TallPhoneMatchHeight. In between, the ratios blend as logarithms: 2
// and 0.5 at one half give 1, where a plain average would give 1.25.
struct ScalerCase
{
    const char* name;
    Vec2 screen;
    float match;
    float expectedScale;
};

const ScalerCase SCALER_CASES[] = {
    {"ReferenceScreen", {1080, 1920}, 0.0f, 1.0f},
    {"HalfSizeMatchWidth", {540, 960}, 0.0f, 0.5f},
    {"TallPhoneMatchWidth", {1080, 2400}, 0.0f, 1.0f},
    {"TallPhoneMatchHeight", {1080, 2400}, 1.0f, 1.25f},
    {"TabletMatchWidth", {1536, 2048}, 0.0f, 1536.0f / 1080.0f},
    {"TabletMatchHeight", {1536, 2048}, 1.0f, 2048.0f / 1920.0f},
    // Twice as wide and half as tall: the log blend at 0.5 cancels out.
    {"WideHalfBlend", {2160, 960}, 0.5f, 1.0f},
    {"DegenerateScreen", {0, 0}, 0.0f, 1.0f},
};

class UiScalerTest : public ::testing::TestWithParam<ScalerCase>
{
};

TEST_P(UiScalerTest, ScaleFactorAndCanvasSizeFollowTheMatchedAxis)
{
    const ScalerCase& c = GetParam();
    eng::Engine engine;
    engine.SetScreenSize(c.screen);
    eng::Node& node = engine.Root().CreateChild("Canvas");
    eng::Canvas& canvas = node.AddComponent<eng::Canvas>();
    node.AddComponent<eng::CanvasScaler>().matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(), c.expectedScale, 1e-4f);
    // The size is in canvas units: 1080 × 2400 at 1.25 is 864 × 1920. The empty screen expects
    // scale 1, which keeps this division defined.
    ExpectNear(canvas.Size(), c.screen / c.expectedScale, "canvas size");
    if (c.screen.x > 0)
    {
        // A full-screen element maps back to the whole screen.
        eng::RectTransform& full = node.CreateChild("Full").AddComponent<eng::RectTransform>();
        full.anchorMin = {0, 0};
        full.anchorMax = {1, 1};
        full.sizeDelta = {0, 0};
        ExpectNear(full.ScreenCenter(), c.screen * 0.5f, "screen centre");
        EXPECT_TRUE(full.ContainsScreenPoint({1, 1}));
        EXPECT_TRUE(full.ContainsScreenPoint(c.screen - Vec2{1, 1}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UiScalerTest, ::testing::ValuesIn(SCALER_CASES),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(UiImageTest, FilledImagesExposeTheVisiblePolygon)
{
    eng::Engine engine;
    eng::Image& image = engine.Root().CreateChild("Bar").AddComponent<eng::Image>();
    image.type = eng::ImageType::Filled;
    Rect rect{0, 0, 200, 100};
    std::vector<Vec2> points;
    std::vector<Vec2> uv;

    image.fillMethod = eng::FillMethod::Horizontal;
    image.fillAmount = 0.25f;
    image.FillPolygon(rect, points, uv);
    ASSERT_EQ(points.size(), 4u);
    ExpectNear(points[2], {50, 100}, "horizontal from the left");
    // fillOrigin is an int read according to fillMethod, so it is set again when the method
    // changes. From the right, the bar starts at 200 - 50 = 150.
    image.fillOrigin = static_cast<int>(eng::OriginHorizontal::Right);
    image.FillPolygon(rect, points, uv);
    ExpectNear(points[0], {150, 0}, "horizontal from the right");

    // A quarter clockwise from the top: centre, top middle, top-right corner, right middle.
    image.fillMethod = eng::FillMethod::Radial360;
    image.fillOrigin = static_cast<int>(eng::Origin360::Top);
    image.FillPolygon(rect, points, uv);
    ASSERT_EQ(uv.size(), 4u);
    // The vertices run anticlockwise although the fill sweeps clockwise, so the sweep's end comes
    // before its origin.
    ExpectNear(uv[0], {0.5f, 0.5f}, "centre");
    ExpectNear(uv[1], {1.0f, 0.5f}, "right middle (sweep end)");
    ExpectNear(uv[2], {1.0f, 1.0f}, "top-right corner");
    ExpectNear(uv[3], {0.5f, 1.0f}, "top middle (origin)");

    image.fillAmount = -0.5f; // written straight by a tween overshooting: clamped, nothing drawn
    image.FillPolygon(rect, points, uv);
    EXPECT_TRUE(points.empty());
    // Clamped to 1; the four points leave no room for a centre vertex besides the corners.
    image.fillAmount = 3.0f;
    image.FillPolygon(rect, points, uv);
    EXPECT_EQ(points.size(), 4u);
}

} // namespace
