#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ContactHandlers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Writes down every contact callback its node receives.
class ContactLog : public eng::Component, public eng::ITriggerHandler, public eng::ICollisionHandler
{
public:
    explicit ContactLog(std::vector<std::string>& lines) : out(lines) {}
    void OnTriggerEnter(eng::Collider& other) override { Write("trigger enter", other); }
    void OnTriggerExit(eng::Collider& other) override { Write("trigger exit", other); }
    void OnCollisionEnter(const eng::Collision& c) override
    {
        Write("hit", *c.collider);
        lastNormal = c.normal;
        lastRelative = c.relativeVelocity;
        if (deactivateOnHit)
        {
            GetNode().SetActive(false); // a bullet going back to its pool
        }
    }
    void OnCollisionExit(const eng::Collision& c) override { Write("hit exit", *c.collider); }
    eng::Vec3 lastNormal;
    eng::Vec3 lastRelative;
    bool deactivateOnHit = false;

private:
    void Write(const char* what, eng::Collider& other)
    {
        out.push_back(GetNode().name + " " + what + " " + other.GetNode().name + " @" +
                      std::to_string(GetEngine().time.frameCount));
    }
    std::vector<std::string>& out;
};

eng::Node& Bullet(eng::Engine& engine, eng::Vec3 at, eng::Vec3 velocity)
{
    eng::Node& n = engine.Root().CreateChild("bullet");
    n.localPosition = at;
    n.AddComponent<eng::SphereCollider>(0.05f);
    auto& body = n.AddComponent<eng::Rigidbody>();
    body.useGravity = false;
    body.velocity = velocity;
    return n;
}

eng::Node& ThinWall(eng::Engine& engine, const std::string& name, float z, bool trigger)
{
    eng::Node& n = engine.Root().CreateChild(name);
    n.localPosition = {0, 0, z};
    n.AddComponent<eng::BoxCollider>(eng::Vec3{2, 2, 0.1f}).isTrigger = trigger;
    return n;
}

TEST(PhysicsStepTest, AFastBulletStopsAtAThinTargetAndBothSidesHearOfTheHitOnce)
{
    eng::Engine engine; // 60 frames a second, physics at 50 steps a second
    std::vector<std::string> log;
    // 500 units a second is 10 units a step: without the sweep it would jump from z 0 to z 10.
    eng::Node& bullet = Bullet(engine, {0, 0, 0}, {0, 0, 500});
    auto& bulletLog = bullet.AddComponent<ContactLog>(log);
    bulletLog.deactivateOnHit = true; // hears first, and the target must still hear of it
    eng::Node& wall = ThinWall(engine, "target", 5.0f, false);
    wall.AddComponent<ContactLog>(log);
    engine.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"bullet hit target @2", "target hit bullet @2"}));
    EXPECT_NEAR(bullet.Position().z, 5.0f - 0.05f - 0.05f, 1e-4f); // stopped on the near face
    EXPECT_NEAR(bulletLog.lastNormal.z, -1.0f, 1e-5f);             // from the target towards the bullet
    EXPECT_EQ(bulletLog.lastRelative.z, 500.0f);                   // as it came in, not after the stop
    EXPECT_EQ(wall.GetComponent<ContactLog>()->lastRelative.z, -500.0f);
    EXPECT_FALSE(bullet.ActiveSelf());
}

TEST(PhysicsStepTest, ABulletPassesThroughATriggerWithEnterThenExitAndIgnoresDisabledOnes)
{
    eng::Engine engine;
    std::vector<std::string> log;
    ThinWall(engine, "gate", 5.0f, true).AddComponent<ContactLog>(log);
    ThinWall(engine, "off", 7.0f, true).GetComponent<eng::BoxCollider>()->SetEnabled(false);
    eng::Node& bullet = Bullet(engine, {0, 0, 0}, {0, 0, 500});
    bullet.AddComponent<ContactLog>(log);
    engine.RunFrames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"gate trigger enter bullet @2", "bullet trigger enter gate @2",
                                             "gate trigger exit bullet @3", "bullet trigger exit gate @3"}));
    EXPECT_GT(bullet.Position().z, 20.0f);
}

TEST(PhysicsStepTest, BodiesFallAtTheFixedRateAndComeToRestOnTheFloor)
{
    eng::Engine engine;
    eng::Node& floor = engine.Root().CreateChild("floor");
    floor.localPosition = {0, -0.5f, 0};
    floor.AddComponent<eng::BoxCollider>(eng::Vec3{10, 1, 10});
    eng::Node& ball = engine.Root().CreateChild("ball");
    ball.localPosition = {0, 20, 0};
    ball.AddComponent<eng::SphereCollider>(0.5f);
    auto& body = ball.AddComponent<eng::Rigidbody>();
    engine.Advance(0.5); // 30 frames, 25 physics steps
    EXPECT_NEAR(body.velocity.y, -9.81f * 0.5f, 1e-3f);
    engine.Advance(3.0);
    EXPECT_NEAR(ball.Position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(body.velocity.y, 0.0f, 1e-6f);
    engine.Advance(1.0);
    EXPECT_NEAR(ball.Position().y, 0.5f, 1e-4f); // stays put

    // A kinematic body is moved by the game; the world reports the velocity it moved at.
    eng::Node& drone = engine.Root().CreateChild("drone");
    auto& kinematic = drone.AddComponent<eng::Rigidbody>();
    kinematic.isKinematic = true;
    engine.physics.Step(0.02f);
    drone.localPosition = {0.1f, 0, 0};
    engine.physics.Step(0.02f);
    EXPECT_NEAR(kinematic.velocity.x, 5.0f, 1e-4f);
    EXPECT_EQ(drone.Position().y, 0.0f); // no gravity on a kinematic body
}

// Moves its node along X at a steady speed every frame, as a tween does.
class Glide : public eng::Component
{
public:
    Glide() { ReceiveUpdates(); }
    void Update() override { GetNode().localPosition.x += 3.0f * GetEngine().time.deltaTime; }
};

TEST(PhysicsStepTest, AKinematicBodyMovedEveryFrameReportsASteadyVelocityThoughStepsAndFramesDoNotLineUp)
{
    eng::Engine engine; // 60 frames against 50 steps a second
    eng::Node& drone = engine.Root().CreateChild("drone");
    drone.AddComponent<Glide>();
    auto& body = drone.AddComponent<eng::Rigidbody>();
    body.isKinematic = true;
    engine.RunFrames(6);
    for (int frame = 0; frame < 30; ++frame)
    {
        engine.RunFrames(1);
        EXPECT_NEAR(body.velocity.x, 3.0f, 1e-3f) << "frame " << frame;
    }
}

// A small pile of bodies run twice gives the same positions to the bit.
std::vector<eng::Vec3> RunPile()
{
    eng::Engine engine;
    eng::Node& floor = engine.Root().CreateChild("floor");
    floor.localPosition = {0, -0.5f, 0};
    floor.localRotation = eng::Quat::Euler({0, 0, 8});
    floor.AddComponent<eng::BoxCollider>(eng::Vec3{20, 1, 20});
    std::vector<eng::Node*> nodes;
    for (int i = 0; i < 6; ++i)
    {
        eng::Node& n = engine.Root().CreateChild("b" + std::to_string(i));
        n.localPosition = {0.3f * static_cast<float>(i), 2.0f + static_cast<float>(i), 0.1f * static_cast<float>(i)};
        if (i % 2 == 0)
        {
            n.AddComponent<eng::SphereCollider>(0.4f);
        }
        else
        {
            n.AddComponent<eng::BoxCollider>(eng::Vec3{0.6f, 0.6f, 0.6f});
        }
        auto& body = n.AddComponent<eng::Rigidbody>();
        body.velocity = {1.5f, 0, -0.5f * static_cast<float>(i)};
        body.angularVelocity = {0, 2, 0};
        nodes.push_back(&n);
    }
    engine.Advance(2.0);
    std::vector<eng::Vec3> out;
    for (eng::Node* n : nodes)
    {
        out.push_back(n->Position());
    }
    return out;
}

TEST(PhysicsStepTest, StepsAreDeterministic)
{
    std::vector<eng::Vec3> a = RunPile();
    std::vector<eng::Vec3> b = RunPile();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(eng::Vec3)), 0);
    EXPECT_LT(a[0].y, 2.0f); // they did move
}

TEST(PhysicsStepTest, PerStepHookRunsBeforeBodiesMoveAndADestroyedColliderEndsItsContactsQuietly)
{
    eng::Engine engine;
    std::vector<std::string> log;
    std::vector<float> zAtHook;
    eng::Node& bullet = Bullet(engine, {0, 0, 0}, {0, 0, 100});
    auto fixedUpdateListener =
        engine.physics.onFixedUpdate.Subscribe([&](float) { zAtHook.push_back(bullet.Position().z); });
    eng::Node& target = ThinWall(engine, "target", 4.5f, true);
    target.AddComponent<ContactLog>(log);
    engine.RunFrames(4); // steps at frames 2, 3, 4: the bullet at 0, 2, 4 when the hook runs
    EXPECT_EQ(zAtHook, (std::vector<float>{0.0f, 2.0f, 4.0f}));
    ASSERT_EQ(log.size(), 1u);
    engine.DestroyImmediate(target);
    engine.RunFrames(3); // no exit for a destroyed collider, and nothing dangles
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(engine.physics.ColliderCount(), 1u);
}

} // namespace

namespace
{

TEST(PhysicsStepTest, LayersToldNotToMeetPassThroughEachOtherAndOthersStillMeet)
{
    constexpr int SHOTS = 9;
    struct Case
    {
        int layerA;
        int layerB;
        bool meet;
    };
    for (const Case& c : {Case{SHOTS, SHOTS, false}, Case{SHOTS, 0, true}, Case{0, 0, true}})
    {
        eng::Engine engine;
        engine.physics.IgnoreLayerCollision(SHOTS, SHOTS);
        std::vector<std::string> log;
        eng::Node& a = Bullet(engine, {0, 0, 0}, {0, 0, 50});
        eng::Node& b = Bullet(engine, {0, 0, 4}, {0, 0, -50});
        a.name = "a";
        b.name = "b";
        a.layer = c.layerA;
        b.layer = c.layerB;
        a.AddComponent<ContactLog>(log);
        engine.RunFrames(12);
        const bool met =
            std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("a hit b", 0) == 0; });
        EXPECT_EQ(met, c.meet) << c.layerA << " " << c.layerB << " " << ::testing::PrintToString(log);
        EXPECT_EQ(a.Position().z > 4.0f, !c.meet) << "a passes where b started only when they do not meet";
    }
    eng::Engine engine;
    engine.physics.IgnoreLayerCollision(2, 5);
    EXPECT_FALSE(engine.physics.LayersCollide(5, 2));
    EXPECT_TRUE(engine.physics.LayersCollide(2, 2));
    engine.physics.IgnoreLayerCollision(5, 2, false);
    EXPECT_TRUE(engine.physics.LayersCollide(2, 5));
}

// Casts a ray along +Z from the origin in every step and notes what it met first.
struct StepProbe
{
    explicit StepProbe(eng::Engine& e) : engine(e)
    {
        subscription = engine.physics.onFixedUpdate.Subscribe(
            [this](float)
            {
                if (moveFirst)
                {
                    moveFirst();
                    engine.physics.SyncTransforms();
                }
                auto hit = engine.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
                seen.push_back(hit ? hit->node->name + " " + std::to_string(std::lround(hit->point.z)) : "none");
            });
    }
    eng::Engine& engine;
    std::function<void()> moveFirst;
    std::vector<std::string> seen;
    eng::Subscription subscription;
};

TEST(PhysicsStepTest, RayCastsSeeCollidersWhereTheyAreNowInAndOutsideTheStep)
{
    eng::Engine engine;
    eng::Node& post = engine.Root().CreateChild("post");
    post.localPosition = {0, 0, 10};
    post.AddComponent<eng::BoxCollider>(eng::Vec3{1, 1, 2});
    StepProbe probe(engine);
    engine.physics.Step(0.02f);
    // Moved outside a step: both the next query and the next step's per-step code see it there.
    post.localPosition = {0, 0, 20};
    auto hit = engine.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.z, 19.0f, 1e-4f);
    engine.physics.Step(0.02f);
    // Out of the ray's way, through its parent.
    eng::Node& holder = engine.Root().CreateChild("holder");
    post.SetParent(holder);
    holder.localPosition = {5, 0, 0};
    engine.physics.Step(0.02f);
    // Moved by per-step code, which brings the bounds up to date before it casts.
    probe.moveFirst = [&] { holder.localPosition = {0, 0, 10}; };
    engine.physics.Step(0.02f);
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"post 9", "post 19", "none", "post 29"}));
    // Resized and re-centred in place, the node itself unmoved.
    auto& box = *post.GetComponent<eng::BoxCollider>();
    box.size = {1, 1, 6};
    hit = engine.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.z, 27.0f, 1e-4f);
    box.center = {0, 0, -5};
    hit = engine.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.z, 22.0f, 1e-4f);
}

TEST(PhysicsStepTest, ABulletGrazingATurnedBoxsCornerInOneStepStillHitsIt)
{
    eng::Engine engine;
    std::vector<std::string> log;
    // 10 units a step; the box turned an eighth about Y reaches x = sqrt(2), past the bullet's line.
    eng::Node& bullet = Bullet(engine, {1.35f, 0, 0}, {0, 0, 500});
    bullet.AddComponent<ContactLog>(log);
    eng::Node& corner = ThinWall(engine, "corner", 5.0f, false);
    corner.GetComponent<eng::BoxCollider>()->size = {2, 2, 2};
    corner.localRotation = eng::Quat::Euler({0, 45, 0});
    engine.RunFrames(2);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "bullet hit corner @2"); // in the step it would have jumped past the box
}

} // namespace
