#include "KindsScene.h"
#include "platform/physics/Collider.h"
#include "targets/ManTargetAnimation.h"
#include "targets/TournamentTarget.h"

#include <gtest/gtest.h>

namespace
{

using testsupport::KindsScene;

void ExpectNear(eng::Vec3 actual, eng::Vec3 expected, float tolerance = 0.05f)
{
    EXPECT_LT(eng::Distance(actual, expected), tolerance) << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST(KindsMovementTest, ADroneDropsOntoItsFirstWayPointFliesItsLapAndDropsInAgainAfterItsReturn)
{
    KindsScene s;
    auto& drone = static_cast<game::DroneTarget&>(testsupport::MakeDrone(s));
    const auto& path = s.manager->dronePath;
    ExpectNear(drone.GetNode().localPosition, path[0] + eng::Vec3{0.0f, 10.0f, 0.0f});
    s.engine.Advance(1.0);
    ExpectNear(drone.GetNode().localPosition, path[0], 0.2f);
    // Four legs of 4 units in a 10 s lap: a way point every 2.5 s, back at the first after the lap.
    s.engine.Advance(0.1 + 2.5);
    ExpectNear(drone.GetNode().localPosition, path[1], 0.2f);
    s.engine.Advance(2.5);
    ExpectNear(drone.GetNode().localPosition, path[2], 0.2f);
    s.engine.Advance(5.0);
    ExpectNear(drone.GetNode().localPosition, path[0], 0.2f);

    // Shot on its way: the model goes, the burst shows, and it hangs where it was hit.
    s.engine.Advance(1.0);
    drone.OnProjectileHit(1);
    EXPECT_FALSE(drone.model->ActiveSelf());
    EXPECT_TRUE(drone.destroyParticle->ActiveSelf());
    const eng::Vec3 hitAt = drone.GetNode().localPosition;
    s.engine.Advance(5.0);
    ExpectNear(drone.GetNode().localPosition, hitAt, 0.001f);
    s.engine.Advance(5.05);
    EXPECT_TRUE(drone.model->ActiveSelf());
    EXPECT_GT(drone.GetNode().localPosition.y, path[0].y + 8.0f); // dropping in from high above
    s.engine.Advance(1.0);
    ExpectNear(drone.GetNode().localPosition, path[0], 0.2f);
}

TEST(KindsMovementTest, ADroneShotDuringItsDescentDropsInFromTheTopAgain)
{
    KindsScene s;
    auto& drone = testsupport::MakeDrone(s);
    s.engine.Advance(0.5);
    drone.OnProjectileHit(1);
    EXPECT_FALSE(drone.isAlive);
    s.engine.Advance(10.05);
    ASSERT_TRUE(drone.isAlive);
    EXPECT_GT(drone.GetNode().localPosition.y, s.manager->dronePath[0].y + 8.0f);
}

TEST(KindsMovementTest, ATankCarrierDrivesItsLapSinksForATournamentAndDrivesBackAfterIt)
{
    KindsScene s;
    game::Target& tank = testsupport::MakeTank(s);
    eng::Node& carrier = *tank.GetNode().Parent();
    const auto& path = game::TankManager::Get().tankPath;
    ASSERT_EQ(carrier.localPosition, eng::Vec3{});
    // Seven legs of 2 units in 30 s.
    s.engine.Advance(30.0 / 7.0);
    ExpectNear(carrier.localPosition, path[1], 0.1f);
    s.engine.Advance(2.0 * 30.0 / 7.0);
    ExpectNear(carrier.localPosition, path[3], 0.1f);
    const eng::Vec3 at = carrier.localPosition;

    s.StartTournament();
    s.engine.Advance(0.45);
    EXPECT_TRUE(carrier.ActiveSelf());
    ExpectNear(carrier.localPosition, at, 0.001f);
    s.engine.Advance(0.6);
    EXPECT_FALSE(carrier.ActiveSelf());
    EXPECT_NEAR(carrier.localPosition.y, game::TankMove::SINK_HEIGHT, 0.001f);

    s.EndTournament();
    s.engine.Advance(1.05);
    EXPECT_TRUE(carrier.ActiveSelf());
    EXPECT_TRUE(tank.isAlive);
    // Back to where it started at 4.5 units a second, then the lap from the start.
    const double back = eng::Distance(carrier.localPosition, eng::Vec3{}) / game::TankMove::RETURN_SPEED;
    s.engine.Advance(back + 0.05);
    ExpectNear(carrier.localPosition, eng::Vec3{}, 0.2f);
    s.engine.Advance(30.0 / 7.0);
    ExpectNear(carrier.localPosition, path[1], 0.3f);
}

TEST(KindsMovementTest, AnInactiveTankCarrierStaysOffThroughATournamentAndReturnsAtItsEnd)
{
    KindsScene s;
    game::Target& tank = testsupport::MakeTank(s);
    eng::Node& carrier = *tank.GetNode().Parent();
    s.engine.Advance(2.0);
    carrier.SetActive(false);
    s.StartTournament();
    s.engine.Advance(1.5);
    EXPECT_FALSE(carrier.ActiveSelf());
    s.EndTournament();
    s.engine.Advance(1.05);
    EXPECT_TRUE(carrier.ActiveSelf());
    s.engine.Advance(5.0);
    ExpectNear(carrier.localPosition, game::TankManager::Get().tankPath[0], 2.5f); // on its lap again
}

TEST(KindsMovementTest, AManRisesThenWalksToTheRightMarkAndBackAndForthAndWalksOnAfterItsFall)
{
    KindsScene s;
    auto& man = static_cast<game::ManTarget&>(testsupport::MakeMan(s));
    EXPECT_FALSE(man.myCollider->Enabled()); // the board is still rising
    s.engine.Advance(0.55);
    EXPECT_TRUE(man.myCollider->Enabled());
    // At 1 unit a second: 2 s to the right mark, then 4 s each way between the marks.
    s.engine.Advance(0.95);
    EXPECT_NEAR(man.GetNode().localPosition.x, 1.0f, 0.1f);
    s.engine.Advance(3.0);
    EXPECT_NEAR(man.GetNode().localPosition.x, 0.0f, 0.1f);
    s.engine.Advance(3.0);
    EXPECT_NEAR(man.GetNode().localPosition.x, -1.0f, 0.1f); // turned at the left mark

    man.OnProjectileHit(1);
    const float fellAt = man.GetNode().localPosition.x;
    s.engine.Advance(0.3);
    EXPECT_NEAR(man.colliderToRotate->localRotation.EulerAngles().x, game::ManTarget::FLAT_ANGLE, 0.5f);
    EXPECT_EQ(man.GetNode().localPosition.x, fellAt); // stopped where it fell
    s.engine.Advance(1.25);
    ASSERT_TRUE(man.isAlive);
    s.engine.Advance(1.0);
    EXPECT_NEAR(man.GetNode().localPosition.x, fellAt + 1.0f, 0.15f); // walking to the right mark again
}

TEST(KindsMovementTest, AMovingTargetSlidesOnThroughItsDeath)
{
    KindsScene s;
    auto& moving = static_cast<game::MovingTarget&>(testsupport::MakeMoving(s));
    s.engine.Advance(1.0);
    EXPECT_NEAR(moving.GetNode().localPosition.x, 1.5f, 0.05f);
    moving.OnProjectileHit(1);
    s.engine.Advance(1.0);
    EXPECT_NEAR(moving.GetNode().localPosition.x, 3.0f, 0.05f);
    s.engine.Advance(1.0);
    EXPECT_NEAR(moving.GetNode().localPosition.x, 1.5f, 0.05f); // on its way back
}

TEST(KindsMovementTest, ATournamentTargetTakesItsRanksHealthInDamageAndNeverReturns)
{
    KindsScene s;
    eng::Node& node = s.Blank("TournamentTarget");
    node.localPosition = {0.0f, 1.0f, 5.0f};
    auto& target = node.AddComponent<game::TournamentTarget>();
    target.startHealth = 5;
    int downs = 0;
    target.onTargetDown = [&downs](game::TournamentTarget*) { ++downs; };
    node.SetActive(true);
    EXPECT_FALSE(s.Listed(&target)); // the round aims at it, not the target manager
    EXPECT_NEAR(node.localPosition.y, -1.0f, 0.001f);
    s.engine.Advance(0.9);
    EXPECT_NEAR(node.localPosition.y, 1.0f, 0.001f);

    // Damage 2 a hit: three hits for five points.
    target.OnProjectileHit(2);
    target.OnProjectileHit(2);
    EXPECT_TRUE(target.isAlive);
    EXPECT_EQ(target.Health(), 1);
    target.OnProjectileHit(2);
    EXPECT_FALSE(target.isAlive);
    EXPECT_FALSE(target.myCollider->Enabled());
    target.OnProjectileHit(2);
    EXPECT_EQ(downs, 1);
    s.engine.Advance(30.0);
    EXPECT_FALSE(target.isAlive);
    EXPECT_EQ(s.respawns, 0);
}

TEST(KindsMovementTest, AManDecorationSlidesToItsEndMarkAndBackForEver)
{
    KindsScene s;
    eng::Node& end = s.engine.Root().CreateChild("End");
    end.localPosition = {0.0f, 0.0f, 4.0f};
    eng::Node& node = s.engine.Root().CreateChild("Decoration");
    node.SetActive(false);
    auto& decoration = node.AddComponent<game::ManTargetAnimation>();
    decoration.endTransform = &end;
    decoration.speed = {2.0f, 2.0f};
    node.SetActive(true);
    s.engine.Advance(1.0);
    EXPECT_NEAR(node.localPosition.z, 2.0f, 0.1f);
    s.engine.Advance(2.0);
    EXPECT_NEAR(node.localPosition.z, 2.0f, 0.1f); // on its way back
    s.engine.Advance(5.0);
    EXPECT_NEAR(node.localPosition.z, 0.0f, 0.1f); // and out again from the start: it never stops
    s.engine.Advance(1.0);
    EXPECT_NEAR(node.localPosition.z, 2.0f, 0.1f);
}

} // namespace
