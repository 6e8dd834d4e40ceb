// Soldiers on the range of the whole game fire in the rhythm of their payouts: a stray shooting
// event while they only aim fires nothing, a payout's force shot does; the posture follows the
// spot's depth; tournaments carry the soldier's own damage and start with no bullet in flight; and
// a bullet of one level never flies for another.

#include "StandFixture.h"
#include "barracks/ExplodingProjectile.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/SoldierAnimation.h"
#include "platform/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "targets/MovingTarget.h"
#include "targets/Target.h"

#include <gtest/gtest.h>
#include <set>

using testsupport::StandFixture;

namespace
{

class FiringTest : public StandFixture
{
protected:
    // A first-level soldier walked onto the first spot, with a target up; the spot sits at local
    // depth `spotZ` when given.
    game::Soldier& SoldierAiming(float spotZ = 0.0f, bool moveSpot = false)
    {
        SetIncome(10.0f, 100.0f); // no payout of its own during the test
        Start(1000.0f);
        game->Advance(3.0); // the first target stands up
        if (moveSpot)
        {
            Spot(0).GetNode().localPosition.z = spotZ;
        }
        Buy();
        SendToRange(0, 1.0);
        game::Soldier& soldier = *SoldierIn(0);
        EXPECT_NE(soldier.shootingTarget, nullptr);
        EXPECT_NE(soldier.soldierAnimation, nullptr);
        return soldier;
    }
    static void StrayShot(game::Soldier& soldier)
    {
        eng::AnimationEvent e;
        e.functionName = game::SoldierAnimation::BULLET_EVENT;
        e.intParameter = 1;
        soldier.soldierAnimation->OnAnimationEvent(e);
    }
    std::vector<game::ExplodingProjectile*> InFlight() const
    {
        std::vector<game::ExplodingProjectile*> flying;
        Collect(game->engine.Root(), flying);
        return flying;
    }
    static void Collect(const eng::Node& node, std::vector<game::ExplodingProjectile*>& found)
    {
        if (!node.ActiveSelf())
        {
            return;
        }
        if (auto* bullet = node.GetComponent<game::ExplodingProjectile>())
        {
            found.push_back(bullet);
        }
        for (const auto& child : node.Children())
        {
            Collect(*child, found);
        }
    }
};

TEST_F(FiringTest, AStrayShotWhileAimingFiresNothingAndAPayoutsForceShotFires)
{
    game::Soldier& soldier = SoldierAiming();
    ASSERT_EQ(soldier.GetPreviousAnimationString(), "Aimming");
    soldier.shootingTarget->health = 100; // stands through the shots
    StrayShot(soldier);
    EXPECT_TRUE(InFlight().empty());

    soldier.trainingSpot->Payout(false);
    EXPECT_EQ(soldier.GetPreviousAnimationString(), "ForceShoot");
    game->Advance(0.2);
    ASSERT_FALSE(InFlight().empty());
    EXPECT_EQ(InFlight().front()->level, soldier.soldierLevel);
    game->Advance(1.0); // the clip's end puts it back into its aim
    EXPECT_EQ(soldier.GetPreviousAnimationString(), "Aimming");
    EXPECT_TRUE(soldier.soldierAnimator->IsInState("Aimming"));
    EXPECT_LT(soldier.shootingTarget->health, 100); // the force shot hit
    game->Advance(1.0);
    StrayShot(soldier);
    EXPECT_TRUE(InFlight().empty());
}

TEST_F(FiringTest, TheSpotsDepthChoosesCrawlingOrStanding)
{
    struct Case
    {
        float z;
        const char* aim;
        const char* forceShot;
    };
    for (const Case& c : {Case{-0.5f, "CrawlAimming", "CrawlForceShoot"}, Case{-2.0f, "Aimming", "ForceShoot"}})
    {
        game::Soldier& soldier = SoldierAiming(c.z, true);
        EXPECT_EQ(soldier.GetPreviousAnimationString(), c.aim) << c.z;
        soldier.trainingSpot->Payout(false);
        EXPECT_EQ(soldier.GetPreviousAnimationString(), c.forceShot) << c.z;
        game->Advance(0.2);
        EXPECT_TRUE(soldier.soldierAnimator->IsInState(c.forceShot)) << c.z;
        EXPECT_FALSE(InFlight().empty()) << c.z;
    }
}

TEST_F(FiringTest, ATournamentStartsWithNoBulletInFlightAndShootsWithTheSoldiersDamage)
{
    game::Soldier& soldier = SoldierAiming();
    soldier.trainingSpot->Payout(false);
    game->Advance(0.2);
    ASSERT_FALSE(InFlight().empty());
    Stand().Instance_startShootingTournamentEvent();
    EXPECT_TRUE(InFlight().empty()); // at once, not at the next frame

    soldier.soldierAnimation->bulletDamage = 3;
    soldier.trainingSpot->TriggerForceShoot(true);
    game->Advance(0.2);
    ASSERT_FALSE(InFlight().empty());
    EXPECT_EQ(InFlight().front()->DamageValue(), 3); // not the clip's 1
    Stand().Instance_preEndShootingTournamentEvent(true, 0.0f);
    EXPECT_TRUE(InFlight().empty());
}

TEST_F(FiringTest, ABulletOfOneLevelNeverFliesForAnother)
{
    SetIncome(10.0f, 100.0f);
    Start(100000.0f);
    game->Advance(3.0);
    for (int i = 0; i < 3; ++i)
    {
        Buy();
    }
    Drag(CellPoint(1), CellPoint(2)); // a second-level soldier
    CollectPopUps();
    game::Soldier* first = SoldierIn(0);
    game::Soldier* second = SoldierIn(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->soldierLevel, 1);
    SendToRange(0, 1.0);
    SendToRange(2, 1.0);
    ASSERT_TRUE(first->isTraining && second->isTraining);

    std::set<const eng::Node*> firstBullets;
    std::set<const eng::Node*> secondBullets;
    for (int round = 0; round < 4; ++round)
    {
        for (game::Soldier* soldier : {first, second})
        {
            soldier->trainingSpot->Payout(false);
        }
        game->Advance(0.2);
        for (const game::ExplodingProjectile* bullet : InFlight())
        {
            (bullet->level == 0 ? firstBullets : secondBullets).insert(&bullet->GetNode());
        }
        game->Advance(2.0); // everything lands and is parked
    }
    ASSERT_FALSE(firstBullets.empty());
    ASSERT_FALSE(secondBullets.empty());
    for (const eng::Node* node : firstBullets)
    {
        EXPECT_EQ(secondBullets.count(node), 0u);
    }
    for (const auto& member : game::ObjectPoolManager::Get().bulletExplosionPool.Members())
    {
        EXPECT_EQ(member.item->level, firstBullets.count(member.node) != 0 ? 0 : 1);
    }
}

TEST_F(FiringTest, ASoldierLeadsAMovingTargetUntilItFalls)
{
    game::Soldier& soldier = SoldierAiming();
    // A target sliding to the right across the range, 10 units ahead of the spot.
    eng::Node& node = game->engine.Root().CreateChild("Slider");
    const eng::Vec3 spot = soldier.trainingSpot->GetNode().Position();
    node.SetPosition(spot + eng::Vec3{-4.0f, 0.0f, 10.0f});
    node.AddComponent<eng::BoxCollider>(eng::Vec3{1.0f, 2.0f, 0.3f}, eng::Vec3{0.0f, 1.0f, 0.0f});
    node.AddComponent<eng::Rigidbody>().isKinematic = true;
    auto& slider = node.AddComponent<game::MovingTarget>();
    slider.endPos = node.localPosition + eng::Vec3{40.0f, 0.0f, 0.0f};
    slider.speed = 4.0f;
    game->engine.RunFrames(2);
    soldier.SetShootingTarget(&slider);
    game->Advance(1.0);
    ASSERT_TRUE(soldier.followMovingTargetRoutine.Valid());
    const eng::Vec3 model = soldier.spawned3DPrefab->Position();
    const eng::Vec3 facing = soldier.spawned3DPrefab->Forward();
    const eng::Vec3 toTarget = (node.Position() - model).Normalized();
    // Turned past the target in the way it moves, about the vertical axis only.
    EXPECT_GT(eng::Cross(toTarget, facing).y, 0.0f);
    EXPECT_NEAR(facing.y, 0.0f, 1e-4f);

    slider.SetHealth(0);
    game->Advance(0.1);
    EXPECT_FALSE(soldier.followMovingTargetRoutine.Valid());
}

} // namespace
