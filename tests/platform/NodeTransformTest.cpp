// The world transform a node keeps between calls: it must be the one the parent chain gives, to the
// last bit, however the node or any ancestor was moved in between.
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// The world figures worked out from the local fields alone, walking the chain on every call.
eng::Vec3 ChainPoint(const eng::Node& n, eng::Vec3 p)
{
    // Scale comes first, then rotation, then position. With scale 2, no turn and position (1, 2,
    // 3), the point (1, 0, 0) becomes (2, 0, 0) and then (3, 2, 3).
    eng::Vec3 scaled{p.x * n.localScale.x, p.y * n.localScale.y, p.z * n.localScale.z};
    eng::Vec3 inParent = n.localRotation * scaled + n.localPosition;
    // The result is a point in the parent's space, so each step up repeats the same work until a
    // node has no parent.
    return n.Parent() != nullptr ? ChainPoint(*n.Parent(), inParent) : inParent;
}

eng::Vec3 ChainPosition(const eng::Node& n)
{
    // Starts at the parent because a node's own scale and rotation do not move its own origin.
    return n.Parent() != nullptr ? ChainPoint(*n.Parent(), n.localPosition) : n.localPosition;
}

eng::Quat ChainRotation(const eng::Node& n)
{
    // The parent's turn stands on the left, so it is applied after the node's own.
    return n.Parent() != nullptr ? ChainRotation(*n.Parent()) * n.localRotation : n.localRotation;
}

eng::Vec3 ChainScale(const eng::Node& n)
{
    if (n.Parent() == nullptr)
    {
        return n.localScale;
    }
    // Multiplies axis by axis and leaves rotation out, so under a turned parent with uneven scale
    // this is not the full deformation.
    eng::Vec3 p = ChainScale(*n.Parent());
    return {p.x * n.localScale.x, p.y * n.localScale.y, p.z * n.localScale.z};
}

template <typename T> bool SameBits(const T& a, const T& b)
{
    // Stricter than comparing floats: 0.0 and -0.0 count as different, and a NaN matches one with
    // the same bits. It suits types without padding, whose bytes would otherwise be compared too.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Uses EXPECT for all three figures, so a failure shows whether one of them or the whole transform
// is off.
void ExpectAsTheChainGives(const eng::Node& n, const std::string& how)
{
    EXPECT_TRUE(SameBits(n.Position(), ChainPosition(n))) << how << ": position";
    EXPECT_TRUE(SameBits(n.Rotation(), ChainRotation(n))) << how << ": rotation";
    EXPECT_TRUE(SameBits(n.LossyScale(), ChainScale(n))) << how << ": scale";
}

// root → arm → hand → tip, each turned, scaled and moved a little, and a second arm to move to.
struct Rig
{
    // The order of these members matters: nodes are created from the engine and from each other in
    // the order of declaration, parent before child.
    eng::Engine engine;
    eng::Node& arm = engine.Root().CreateChild("arm");
    eng::Node& hand = arm.CreateChild("hand");
    eng::Node& tip = hand.CreateChild("tip");
    eng::Node& otherArm = engine.Root().CreateChild("otherArm");
    Rig()
    {
        arm.localPosition = {1.0f, 2.0f, 3.0f};
        arm.localRotation = eng::Quat::Euler({10.0f, 20.0f, 30.0f});
        arm.localScale = {2.0f, 2.0f, 2.0f};
        hand.localPosition = {0.5f, -0.25f, 1.5f};
        hand.localRotation = eng::Quat::Euler({-40.0f, 5.0f, 0.0f});
        // Uneven on purpose of the check: with a turned child below it, applying scale and
        // rotation in the wrong order gives a different position.
        hand.localScale = {1.0f, 0.5f, 3.0f};
        tip.localPosition = {0.1f, 0.2f, 0.3f};
        tip.localRotation = eng::Quat::Euler({0.0f, 90.0f, 15.0f});
        // Placed and turned unlike the first arm, so moving a node here changes its world figures.
        otherArm.localPosition = {-4.0f, 0.0f, 7.0f};
        otherArm.localRotation = eng::Quat::Euler({0.0f, -60.0f, 0.0f});
    }
};

TEST(NodeTransformTest, TheKeptWorldTransformFollowsEveryWayANodeMoves)
{
    struct Case
    {
        const char* how;
        std::function<void(Rig&)> move;
    };
    // The rows cover the node's own fields, the world setters, changes to ancestors, new parents,
    // tweens and physics. Many write a public field directly, with no call that could mark the
    // kept transform as out of date, so the change has to be noticed when it is read.
    const std::vector<Case> cases = {
        {"own position field", [](Rig& r) { r.tip.localPosition.y += 1.0f; }},
        {"own rotation field",
         [](Rig& r) {
             r.tip.localRotation = eng::Quat::Euler({5.0f, 6.0f, 7.0f});
         }},
        {"own scale field", [](Rig& r) { r.tip.localScale.z = 4.0f; }},
        {"SetPosition",
         [](Rig& r) {
             // The setter takes a world position, yet the check still works from the local fields,
             // so those must have been updated to match.
             r.tip.SetPosition({9.0f, 8.0f, 7.0f});
         }},
        {"SetRotation",
         [](Rig& r) {
             r.tip.SetRotation(eng::Quat::Euler({1.0f, 2.0f, 3.0f}));
         }},
        {"LookAt",
         [](Rig& r) {
             r.tip.LookAt({0.0f, 0.0f, 0.0f});
         }},
        {"grandparent moved", [](Rig& r) { r.arm.localPosition.x = -3.0f; }},
        {"grandparent turned",
         [](Rig& r) {
             r.arm.localRotation = eng::Quat::Euler({0.0f, 45.0f, 0.0f});
         }},
        {"grandparent scaled",
         [](Rig& r) {
             r.arm.localScale = {1.0f, 3.0f, 0.5f};
         }},
        {"parent moved",
         [](Rig& r) {
             r.hand.localPosition = {0.0f, 0.0f, 0.0f};
         }},
        {"new parent", [](Rig& r) { r.hand.SetParent(r.otherArm); }},
        {"new parent, world kept", [](Rig& r) { r.hand.SetParent(r.otherArm, true); }},
        {"own new parent", [](Rig& r) { r.tip.SetParent(r.arm); }},
        {"tween on the grandparent",
         [](Rig& r)
         {
             (void)eng::DOMove(r.arm, {5.0f, 5.0f, 5.0f}, 1.0f);
             // 20 frames are a third of the tween's one second, so the arm is read part of the way
             // along its path.
             r.engine.RunFrames(20);
         }},
        {"tween on itself",
         [](Rig& r)
         {
             (void)eng::DOLocalRotate(r.tip, {0.0f, 180.0f, 0.0f}, 1.0f);
             r.engine.RunFrames(20);
         }},
        {"physics moving the parent",
         [](Rig& r)
         {
             r.hand.AddComponent<eng::SphereCollider>(0.1f);
             auto& body = r.hand.AddComponent<eng::Rigidbody>();
             // With gravity off, the motion comes from the two velocities set below.
             body.useGravity = false;
             body.velocity = {0.0f, 0.0f, 2.0f};
             body.angularVelocity = {0.0f, 3.0f, 0.0f};
             // In a third of a second the hand goes roughly 0.67 units along z and turns about one
             // radian.
             r.engine.RunFrames(20);
         }},
    };
    for (const Case& c : cases)
    {
        // A new rig for each row, so that one move cannot hide or add to another.
        Rig rig;
        // Read first, so each figure is kept before the move.
        ExpectAsTheChainGives(rig.tip, std::string(c.how) + " (before)");
        ExpectAsTheChainGives(rig.hand, std::string(c.how) + " (before)");
        // Copies taken before the move. A change in any one of the three is enough to prove that
        // the row moved the tip.
        const eng::Vec3 position = rig.tip.Position();
        const eng::Quat rotation = rig.tip.Rotation();
        const eng::Vec3 scale = rig.tip.LossyScale();
        c.move(rig);
        ExpectAsTheChainGives(rig.tip, c.how);
        ExpectAsTheChainGives(rig.hand, c.how);
        // Each case does move the tip in the world, so a stale figure would show.
        EXPECT_FALSE(SameBits(position, rig.tip.Position()) && SameBits(rotation, rig.tip.Rotation()) &&
                     SameBits(scale, rig.tip.LossyScale()))
            << c.how;
    }
}

TEST(NodeTransformTest, AMoveBetweenTwoReadsOfTheSameFrameIsSeen)
{
    Rig rig;
    for (int k = 0; k < 5; ++k)
    {
        // No frame runs inside this loop, so a kept transform that was renewed once per frame
        // would be found stale here.
        rig.hand.localPosition.x += 0.5f;
        ExpectAsTheChainGives(rig.tip, "step " + std::to_string(k));
        // The turns go from 0 to 40 degrees about y. Step 0 is a change too, as the arm starts out
        // turned by (10, 20, 30).
        rig.arm.localRotation = eng::Quat::Euler({0.0f, 10.0f * static_cast<float>(k), 0.0f});
        ExpectAsTheChainGives(rig.tip, "turn " + std::to_string(k));
    }
}

// A read-only scope gives the same figures as outside one, and once it closes (nested scopes
// closing with it) a move is seen again.
TEST(NodeTransformTest, AReadOnlyScopeKeepsTheFiguresAndForgetsThemWhenItCloses)
{
    // Several rounds, because figures kept by one scope must not come back when the next one opens
    // after a move.
    Rig rig;
    for (int k = 0; k < 3; ++k)
    {
        {
            // Named so that it lives until the closing brace; an unnamed object would be gone at
            // the end of this statement. Nothing is moved while it is open.
            const eng::Node::ReadOnlyTransforms reading;
            ExpectAsTheChainGives(rig.tip, "in scope " + std::to_string(k));
            {
                // Reads a different node than the outer scope did, so new figures are still worked
                // out at this depth.
                const eng::Node::ReadOnlyTransforms inner;
                ExpectAsTheChainGives(rig.hand, "in inner scope " + std::to_string(k));
            }
            // The outer scope is still open here, and closing the inner one must not upset its
            // figures.
            ExpectAsTheChainGives(rig.tip, "after inner scope " + std::to_string(k));
        }
        rig.arm.localPosition.y += 1.0f;
        // Over the rounds the hand's z scale goes 3, 1.5, 0.75, 0.375, so the result differs from
        // round to round.
        rig.hand.localScale.z *= 0.5f;
        ExpectAsTheChainGives(rig.tip, "after the scope " + std::to_string(k));
    }
}

} // namespace
