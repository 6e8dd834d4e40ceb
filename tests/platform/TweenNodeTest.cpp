#include "platform/Engine.h"
#include "platform/NodeTweens.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using eng::Ease;
using eng::Tween;
using eng::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct TweenNodeTest : ::testing::Test
{
    eng::Engine engine;
    eng::Node& parent = engine.Root().CreateChild("parent");
    eng::Node& node = parent.CreateChild("node");
    std::vector<std::string> log;

    eng::TweenCallback Note(std::string what)
    {
        return [this, what = std::move(what)] { log.push_back(what); };
    }
};

TEST_F(TweenNodeTest, MovesScalesAndAxisShortcutsWriteTheRightSpace)
{
    parent.localPosition = {10.0f, 0.0f, 0.0f};
    eng::DOMove(node, {10.0f, 5.0f, 0.0f}, 0.5f); // world: local (0, 5, 0)
    eng::DOLocalMoveZ(node, 3.0f, 0.5f);          // only z, and it runs beside the move
    eng::DOScale(node, 2.0f, 0.5f).SetEase(Ease::OutBack);
    eng::DOScaleY(parent, 0.5f, 0.25f);
    engine.Advance(0.5);
    ExpectNear(node.localPosition, {0.0f, 10.0f, 3.0f}); // world y 5 under a parent scaled to 0.5 in y
    EXPECT_EQ(node.localScale, (Vec3{2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(parent.localScale.y, 0.5f);
}

TEST_F(TweenNodeTest, RotationsTakeTheShortWayUnlessToldToTurnFully)
{
    eng::DOLocalRotate(node, {0.0f, 270.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    engine.Advance(0.5);
    ExpectNear(node.localRotation * Vec3::Forward(), eng::Quat::Euler({0.0f, -45.0f, 0.0f}) * Vec3::Forward());

    eng::Node& spinner = engine.Root().CreateChild("spinner");
    eng::DOLocalRotate(spinner, {0.0f, 360.0f, 0.0f}, 1.0f, eng::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear);
    engine.Advance(0.5);
    ExpectNear(spinner.localRotation * Vec3::Forward(), -Vec3::Forward()); // half a turn in half the time
    engine.Advance(0.5);
    ExpectNear(spinner.localRotation * Vec3::Forward(), Vec3::Forward());

    // Turning on the vertical axis only keeps the pitch the node has.
    eng::Node& aimer = engine.Root().CreateChild("aimer");
    aimer.localRotation = eng::Quat::Euler({10.0f, 90.0f, 0.0f});
    eng::DOLookAt(aimer, {0.0f, 5.0f, 1.0f}, 0.25f, eng::AxisConstraint::Y);
    engine.Advance(0.25);
    Vec3 euler = aimer.localRotation.EulerAngles();
    EXPECT_NEAR(euler.x, 10.0f, 1e-3f);
    EXPECT_NEAR(std::fmod(euler.y + 360.0f, 360.0f), 0.0f, 1e-3f);
}

TEST_F(TweenNodeTest, DestroyingANodeKillsItsTweensWithoutCompletingThem)
{
    Tween t = eng::DOScale(node, 3.0f, 1.0f)
                  .OnComplete(Note("complete"))
                  .OnKill(
                      [&]
                      {
                          log.push_back("kill");
                          // Restarting an animation on a dying node must not outlive it.
                          eng::DOScale(node, 1.0f, 0.2f).OnKill(Note("second kill"));
                      });
    // A sequence that also moves another node keeps going without the dead one.
    eng::Node& other = engine.Root().CreateChild("other");
    eng::Sequence s = engine.tweens.NewSequence();
    s.Append(eng::DOLocalMoveX(node, 5.0f, 1.0f))
        .Join(eng::DOLocalMoveX(other, 5.0f, 1.0f))
        .OnComplete(Note("sequence"));
    // A hand-made tween on the node's fields, linked to it.
    eng::Node* raw = &node;
    engine.tweens
        .To<float>([raw] { return raw->localPosition.z; }, [raw](float z) { raw->localPosition.z = z; }, 1.0f, 1.0f)
        .SetLink(&node)
        .OnKill(Note("linked kill"));
    engine.Advance(0.5);
    parent.Destroy(); // the child goes with it
    engine.Advance(1.0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(other.localPosition.x, 5.0f);
    // Killed in the order they were made; OnKill's new tween was made last.
    EXPECT_EQ(log, (std::vector<std::string>{"kill", "linked kill", "second kill", "sequence"}));
    EXPECT_EQ(engine.tweens.AliveCount(), 0);
}

TEST_F(TweenNodeTest, KillAndCompleteByNode)
{
    eng::DOLocalMove(node, {1.0f, 2.0f, 3.0f}, 1.0f).OnComplete(Note("move"));
    eng::DOScale(node, 2.0f, 1.0f).OnKill(Note("scale killed"));
    engine.RunFrames(1);
    EXPECT_EQ(eng::DOComplete(node), 2);
    EXPECT_EQ(node.localPosition, (Vec3{1.0f, 2.0f, 3.0f}));
    eng::DOLocalMoveY(node, 9.0f, 1.0f).OnComplete(Note("never"));
    EXPECT_EQ(eng::DOKill(node), 1);
    engine.Advance(1.0);
    EXPECT_EQ(node.localPosition.y, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"move", "scale killed"}));
}

TEST_F(TweenNodeTest, PunchesAndShakesMoveAroundTheStartAndSettleExactlyOnIt)
{
    node.localPosition = {1.0f, 2.0f, 3.0f};
    node.localScale = {1.0f, 1.0f, 1.0f};
    eng::DOPunchPosition(node, {0.0f, 1.0f, 0.0f}, 1.0f, 10, 0.5f);
    eng::DOShakeScale(node, 2.0f, {1.0f, 0.0f, 0.0f}, 10, 90.0f, true);
    float highest = 2.0f;
    float lowest = 2.0f;
    float widest = 0.0f;
    for (int frame = 0; frame < 120; ++frame)
    {
        engine.RunFrames(1);
        highest = std::max(highest, node.localPosition.y);
        lowest = std::min(lowest, node.localPosition.y);
        widest = std::max(widest, std::fabs(node.localScale.x - 1.0f));
        EXPECT_EQ(node.localScale.y, 1.0f); // no strength on y: no shake there
        EXPECT_EQ(node.localPosition.x, 1.0f);
    }
    EXPECT_NEAR(highest, 3.0f, 0.05f); // the first swing reaches the full punch
    EXPECT_LT(lowest, 2.0f);           // it swings back past the start, less far
    EXPECT_GT(lowest, 1.5f);
    EXPECT_GT(widest, 0.3f);
    EXPECT_EQ(node.localPosition, (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(node.localScale, (Vec3{1.0f, 1.0f, 1.0f}));
}

TEST_F(TweenNodeTest, JumpArcsToTheEnd)
{
    eng::DOJump(node, {4.0f, 0.0f, 0.0f}, 0.6f, 1, 1.0f).SetEase(Ease::Linear);
    engine.Advance(0.5);
    ExpectNear(node.Position(), {2.0f, 0.6f, 0.0f});
    engine.Advance(0.5);
    EXPECT_EQ(node.Position(), (Vec3{4.0f, 0.0f, 0.0f}));

    eng::DOLocalJump(node, {0.0f, 0.0f, 0.0f}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    engine.Advance(0.5); // between the two hops: back on the ground line
    ExpectNear(node.localPosition, {2.0f, 0.0f, 0.0f});
}

TEST_F(TweenNodeTest, PathsGoThroughTheirWayPointsAtConstantSpeed)
{
    const Vec3 points[] = {{3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 1.0f}};
    eng::PathSettings linear;
    linear.lookAhead = 0.01f;
    // 4 units at 2 units a second.
    eng::DOPath(node, points, 2, 2.0f, linear).SetSpeedBased().SetEase(Ease::Linear);
    engine.Advance(1.0);
    ExpectNear(node.Position(), {2.0f, 0.0f, 0.0f});
    ExpectNear(node.Rotation() * Vec3::Forward(), Vec3::Right(), 1e-3f); // faces along the path
    engine.Advance(0.75);
    ExpectNear(node.Position(), {3.0f, 0.0f, 0.5f});
    engine.Advance(0.25);
    EXPECT_EQ(node.Position(), (Vec3{3.0f, 0.0f, 1.0f}));

    eng::Node& runner = engine.Root().CreateChild("runner");
    const Vec3 curve[] = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    eng::PathSettings smooth;
    smooth.type = eng::PathType::CatmullRom;
    float closest = 10.0f;
    eng::DOLocalPath(runner, curve, 2, 1.0f, smooth).SetEase(Ease::Linear);
    for (int frame = 0; frame < 60; ++frame)
    {
        engine.RunFrames(1);
        closest = std::min(closest, eng::Distance(runner.localPosition, curve[0]));
        EXPECT_LT(runner.localPosition.y, 1.2f); // a curve, not a wild swing
    }
    EXPECT_LT(closest, 0.05f); // it passes through the middle point
    EXPECT_EQ(runner.localPosition, curve[1]);

    // Back and forth along a straight path: it turns round for the way back.
    eng::Node& guard = engine.Root().CreateChild("guard");
    const Vec3 beat[] = {{0.0f, 0.0f, 4.0f}};
    eng::DOPath(guard, beat, 1, 1.0f, linear).SetLoops(2, eng::LoopType::Yoyo);
    engine.Advance(0.5);
    ExpectNear(guard.Rotation() * Vec3::Forward(), Vec3::Forward(), 1e-3f);
    engine.Advance(1.0);
    ExpectNear(guard.Rotation() * Vec3::Forward(), -Vec3::Forward(), 1e-3f);
}

} // namespace
