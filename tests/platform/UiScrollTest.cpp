/*
 * Drives a scroll view through queued pointer input and checks where its content ends up. The
 * fixture lays out the view and runs a frame; each test then presses, moves and releases over
 * further frames, because queued input takes effect when frames run. Offsets are read from the
 * content's anchoredPosition, which the movement type limits and inertia carries on after release.
 */
#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using eng::Vec2;

// A 400 × 400 vertical list view in the middle of a 1080 × 1920 screen, showing the top of a
// 1200-tall content (800 hidden below).
struct UiScrollFixture : ::testing::Test
{
    eng::Engine engine;
    eng::Node& canvasNode = engine.Root().CreateChild("Canvas");
    eng::Canvas& canvas = canvasNode.AddComponent<eng::Canvas>();
    eng::Node& viewNode = canvasNode.CreateChild("Scroll");
    eng::RectTransform& view = viewNode.AddComponent<eng::RectTransform>();
    eng::ScrollRect& scroll = viewNode.AddComponent<eng::ScrollRect>();
    eng::Node& contentNode = viewNode.CreateChild("Content");
    eng::RectTransform& content = contentNode.AddComponent<eng::RectTransform>();

    UiScrollFixture()
    {
        view.sizeDelta = {400, 400};
        viewNode.AddComponent<eng::Image>();
        viewNode.AddComponent<eng::RectMask2D>();
        // Anchors and pivot sit on the view's top edge, so anchoredPosition.y is 0 at the top and
        // grows as the content moves up, to 1200 - 400 = 800 at the bottom.
        content.anchorMin = {0, 1};
        content.anchorMax = {1, 1};
        content.pivot = {0.5f, 1};
        content.sizeDelta = {0, 1200};
        scroll.content = &content;
        scroll.horizontal = false;
        engine.RunFrames(1);
    }

    // Drags vertically from the view's centre by `dy` screen pixels in `steps` frames, then releases.
    void DragBy(float dy, int steps = 4)
    {
        Vec2 from{540, 960};
        engine.pointer.QueueDown(0, from);
        engine.RunFrames(1);
        for (int i = 1; i <= steps; ++i)
        {
            // Positions are absolute: a `dy` of 200 in 4 steps gives offsets 50, 100, 150 and 200.
            // The release repeats the last one, so it adds no movement.
            engine.pointer.QueueMove(0, from + Vec2{0, dy * static_cast<float>(i) / static_cast<float>(steps)});
            engine.RunFrames(1);
        }
        engine.pointer.QueueUp(0, from + Vec2{0, dy});
        engine.RunFrames(1);
    }
};

TEST_F(UiScrollFixture, DraggingMovesTheContentAndTheNormalizedPosition)
{
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1.0f);
    // With inertia on, the content would coast after the release and the exact offsets below would
    // not hold.
    scroll.inertia = false;
    DragBy(200);
    EXPECT_NEAR(content.anchoredPosition.y, 200.0f, 1e-3f);
    // 1 is the top and 0 the bottom: 1 - 200 / 800 = 0.75.
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, 0.0f); // horizontal scrolling is off

    scroll.SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content.anchoredPosition.y, 800.0f, 1e-3f);
    scroll.SetNormalizedPosition({0.5f, 1.0f});
    EXPECT_NEAR(content.anchoredPosition.y, 0.0f, 1e-3f);
}

TEST_F(UiScrollFixture, PullingPastTheEdgeDependsOnTheMovementType)
{
    scroll.inertia = false;
    scroll.movementType = eng::MovementType::Clamped;
    DragBy(-200); // pull the top down: nothing above to show
    EXPECT_NEAR(content.anchoredPosition.y, 0.0f, 1e-3f);

    scroll.movementType = eng::MovementType::Elastic;
    engine.pointer.QueueDown(0, {540, 960});
    // Press and move share one frame, so the pull is read while the pointer is still down, before
    // the content can spring back.
    engine.pointer.QueueMove(0, {540, 760});
    engine.RunFrames(1);
    float pulled = content.anchoredPosition.y;
    EXPECT_LT(pulled, -20.0f);
    EXPECT_GT(pulled, -200.0f); // resisted
    engine.pointer.QueueUp(0, {540, 760});
    engine.Advance(1.0);
    EXPECT_NEAR(content.anchoredPosition.y, 0.0f, 0.5f); // sprang back

    scroll.movementType = eng::MovementType::Unrestricted;
    // The spring may leave up to half a unit, so the next drag is measured from here and not from
    // zero.
    float before = content.anchoredPosition.y;
    DragBy(-200);
    EXPECT_NEAR(content.anchoredPosition.y - before, -200.0f, 1e-3f);
}

TEST_F(UiScrollFixture, ReleasedFlingCoastsToAStopInsideTheBounds)
{
    int changes = 0;
    auto valueChangedListener = scroll.onValueChanged.Subscribe([&changes](Vec2) { ++changes; });
    DragBy(300, 3); // 100 px a frame
    float released = content.anchoredPosition.y;
    EXPECT_GT(scroll.velocity.y, 0.0f);
    engine.Advance(0.25);
    EXPECT_GT(content.anchoredPosition.y, released);
    engine.Advance(10.0);
    // Exact equality is meant: the speed must end at zero, not merely become small.
    EXPECT_EQ(scroll.velocity, (Vec2{}));
    EXPECT_GE(content.anchoredPosition.y, 0.0f);
    EXPECT_LE(content.anchoredPosition.y, 800.5f);
    EXPECT_GT(changes, 3);

    // A new press stops the coasting at once.
    scroll.SetVerticalNormalizedPosition(1.0f);
    DragBy(300, 3);
    // Fatal, because with no speed left from the fling the check after the new press would prove
    // nothing.
    ASSERT_NE(scroll.velocity, (Vec2{}));
    engine.pointer.QueueDown(0, {540, 960});
    engine.RunFrames(1);
    EXPECT_EQ(scroll.velocity, (Vec2{}));
}

} // namespace
