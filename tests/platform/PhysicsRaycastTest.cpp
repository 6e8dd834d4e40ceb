#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Colliders along the +Z axis from the origin, each a case for the ray casts below.
class RaycastScene : public ::testing::Test
{
protected:
    eng::Engine engine;
    eng::Node& Add(const std::string& name, eng::Vec3 at, int layer)
    {
        eng::Node& n = engine.Root().CreateChild(name);
        n.localPosition = at;
        n.layer = layer;
        return n;
    }
    void SetUp() override
    {
        Add("inactive", {0, 0, 2}, 0).AddComponent<eng::SphereCollider>(0.5f);
        engine.Root().Find("inactive")->SetActive(false);
        Add("disabled", {0, 0, 3}, 0).AddComponent<eng::BoxCollider>().SetEnabled(false);
        Add("floor", {0, 0, 5}, 8).AddComponent<eng::BoxCollider>(eng::Vec3{4, 4, 1});
        Add("trigger", {0, 0, 7}, 1).AddComponent<eng::BoxCollider>().isTrigger = true;
        Add("ball", {0, 0, 10}, 0).AddComponent<eng::SphereCollider>(0.5f);
    }
    std::string NearestName(float maxDistance, int mask)
    {
        auto hit = engine.physics.Raycast({0, 0, 0}, {0, 0, 1}, maxDistance, mask);
        return hit ? hit->node->name : "none";
    }
};

TEST_F(RaycastScene, NearestHitHonoursTheMaskTheDistanceAndSkipsDisabledAndInactiveColliders)
{
    struct Case
    {
        int mask;
        float maxDistance;
        const char* expected;
    };
    const Case cases[] = {
        {eng::ALL_LAYERS, 100.0f, "floor"}, // the disabled box at 3 and the inactive sphere at 2 do not count
        {256, 100.0f, "floor"},             // the range drop's mask: layer 8 only
        {1 << 1, 100.0f, "trigger"},
        {1, 100.0f, "ball"},
        {1 << 2, 100.0f, "none"},
        {eng::ALL_LAYERS, 4.4f, "none"}, // the floor's face is 4.5 away
        {1, 9.5f, "ball"},               // the distance reaches the sphere's surface exactly
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(NearestName(c.maxDistance, c.mask), c.expected) << "mask " << c.mask << " max " << c.maxDistance;
    }
    auto hit = engine.physics.Raycast({0, 0, 0}, {0, 0, 3}, 100.0f, 256); // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);
    EXPECT_FLOAT_EQ(hit->point.z, 4.5f);
    EXPECT_FLOAT_EQ(hit->normal.z, -1.0f);

    engine.Root().Find("disabled")->GetComponent<eng::BoxCollider>()->SetEnabled(true);
    engine.Root().Find("inactive")->SetActive(true);
    EXPECT_EQ(NearestName(100.0f, eng::ALL_LAYERS), "inactive");
    EXPECT_FALSE(engine.physics.Raycast({0, 0, 0}, {0, 0, 0})); // no direction, no hit
}

TEST_F(RaycastScene, RaycastAllListsNearestFirstAndTriggersCanBeLeftOut)
{
    std::vector<std::string> names;
    for (const auto& h : engine.physics.RaycastAll({0, 0, 0}, {0, 0, 1}))
    {
        names.push_back(h.node->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"floor", "trigger", "ball"}));
    engine.physics.queriesHitTriggers = false;
    EXPECT_EQ(engine.physics.RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 2u);
    EXPECT_EQ(NearestName(100.0f, 1 << 1), "none");
}

TEST(PhysicsShapesTest, WorldTransformAppliesToCentreSizeAndRadius)
{
    eng::Engine engine;
    eng::Node& parent = engine.Root().CreateChild("parent");
    parent.localPosition = {10, 0, 0};
    // A 2 × 1 × 1 box turned a quarter about Y: its long side lies along world Z.
    eng::Node& box = parent.CreateChild("box");
    box.localRotation = eng::Quat::Euler({0, 90, 0});
    box.AddComponent<eng::BoxCollider>(eng::Vec3{2, 1, 1});
    auto hit = engine.physics.Raycast({10, 0, -5}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    auto side = engine.physics.Raycast({5, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->distance, 4.5f, 1e-4f);

    // Sphere: centre offset in local space, radius scaled by the largest axis.
    eng::Node& ball = engine.Root().CreateChild("ball");
    ball.localPosition = {0, 5, 0};
    ball.localScale = {2, 1, 1};
    ball.AddComponent<eng::SphereCollider>(0.5f, eng::Vec3{0, 1, 0});
    auto down = engine.physics.Raycast({0, 20, 0}, {0, -1, 0});
    ASSERT_TRUE(down);
    EXPECT_NEAR(down->point.y, 7.0f, 1e-4f); // centre 5 + 1, radius 0.5 × 2
    EXPECT_EQ(down->node, &ball);

    // A ray that starts inside a collider does not hit it, but meets what lies beyond.
    auto fromInside = engine.physics.Raycast({0, 6, 0}, {0, 1, 0});
    EXPECT_FALSE(fromInside);
}

TEST(PhysicsShapesTest, SphereCastTouchesWhatARayMissesAndOverlapFindsTouchingColliders)
{
    eng::Engine engine;
    eng::Node& ball = engine.Root().CreateChild("ball");
    ball.localPosition = {0.8f, 0, 10};
    ball.AddComponent<eng::SphereCollider>(0.5f);
    eng::Node& box = engine.Root().CreateChild("box");
    box.localPosition = {-3, 0, 10};
    box.AddComponent<eng::BoxCollider>();

    EXPECT_FALSE(engine.physics.Raycast({0, 0, 0}, {0, 0, 1}));
    auto cast = engine.physics.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1});
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->node, &ball);
    EXPECT_NEAR(cast->distance, 10.0f - 0.6f, 1e-3f); // sqrt(1 - 0.8²) = 0.6

    std::vector<eng::Collider*> touching;
    EXPECT_EQ(engine.physics.OverlapSphere({-2.0f, 0, 10}, 0.6f, touching), 1u);
    EXPECT_EQ(&touching[0]->GetNode(), &box);
    EXPECT_EQ(engine.physics.OverlapSphere({-1.0f, 0, 10}, 0.2f, touching), 0u);
}

// The quick rejections (bounding sphere and world box) must never drop what the shape test hits:
// a turned box reaches past its own half size along the world axes, and the box cast's grown box
// reaches further still at its corners.
TEST(PhysicsShapesTest, TurnedBoxCornersAndAGrownBoxCastsCornersAreStillHit)
{
    eng::Engine engine;
    eng::Node& box = engine.Root().CreateChild("box");
    box.localPosition = {0, 0, 10};
    box.localRotation = eng::Quat::Euler({0, 45, 0}); // its corner at x = sqrt(2)
    box.AddComponent<eng::BoxCollider>(eng::Vec3{2, 2, 2});
    auto corner = engine.physics.Raycast({1.3f, 0, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->distance, 10.0f - (std::sqrt(2.0f) - 1.3f), 1e-3f);
    EXPECT_FALSE(engine.physics.Raycast({1.45f, 0, 0}, {0, 0, 1}, 20.0f));

    // Grown by 0.5 on every side, the turned box's corner reaches x = 1.5 * sqrt(2) = 2.12.
    auto grown = engine.physics.SphereCast({2.05f, 0, 0}, 0.5f, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->node, &box);
    EXPECT_FALSE(engine.physics.SphereCast({2.2f, 0, 0}, 0.5f, {0, 0, 1}, 20.0f));
}

// Each collider keeps its world figures until its node moves or its own size changes: every kind
// of change shows at once.
TEST(PhysicsShapesTest, ChangingARadiusAScaleOrATurnInPlaceShowsAtOnce)
{
    eng::Engine engine;
    eng::Node& ball = engine.Root().CreateChild("ball");
    ball.localPosition = {0, 0, 10};
    auto& sphere = ball.AddComponent<eng::SphereCollider>(0.5f);
    auto distance = [&](eng::Vec3 from)
    {
        auto hit = engine.physics.Raycast(from, {0, 0, 1}, 20.0f);
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(distance({0, 0, 0}), 9.5f, 1e-4f);
    sphere.radius = 2.0f;
    EXPECT_NEAR(distance({0, 0, 0}), 8.0f, 1e-4f);
    EXPECT_NEAR(sphere.BoundingRadius(), 2.0f, 1e-6f);
    ball.localScale = {1, 1, 3};
    EXPECT_NEAR(distance({0, 0, 0}), 4.0f, 1e-4f);
    EXPECT_NEAR(sphere.InnerRadius(), 6.0f, 1e-6f);

    eng::Node& post = engine.Root().CreateChild("post");
    post.localPosition = {20, 0, 10};
    auto& box = post.AddComponent<eng::BoxCollider>(eng::Vec3{4, 1, 1});
    EXPECT_NEAR(distance({21.5f, 0, 0}), 9.5f, 1e-4f); // the long side along X
    post.localRotation = eng::Quat::Euler({0, 90, 0});
    EXPECT_LT(distance({21.5f, 0, 0}), 0.0f);
    EXPECT_NEAR(distance({20, 0, 0}), 8.0f, 1e-4f); // now along Z
    EXPECT_NEAR(box.InnerRadius(), 0.5f, 1e-6f);
    EXPECT_NEAR(box.WorldCenter().x, 20.0f, 1e-6f);
}

} // namespace
