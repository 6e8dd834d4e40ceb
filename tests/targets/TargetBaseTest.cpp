/*
 * Follows the life of a target through the rules the kinds share: a hit takes it down and off the
 * alive list, a routine brings it back after respawnInterval, and the soldiers aiming at it are
 * passed on. Game time moves only through Advance and RunFrames, so the tests can look just before
 * and just after a moment is due. The tournament tests put a local flag behind the manager's
 * tournamentQuery and switch it by hand.
 */
#include "TargetFixture.h"
#include "barracks/PooledProjectile.h"
#include "core/Const.h"
#include "platform/Animator.h"
#include "platform/ModelRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace
{

using testsupport::TargetFixture;
using TargetBaseTest = TargetFixture;

TEST_F(TargetBaseTest, HitToZeroKillsOnceAndTheTargetComesBackAtItsOriginAfterItsInterval)
{
    StartPlainRange();
    ASSERT_EQ(Targets().targetExistsList.size(), 1u);
    game::Target& target = Target(0);
    const eng::Vec3 origin = target.GetNode().localPosition;
    int respawns = 0;
    auto newTargetRespawnListener = Targets().onNewTargetRespawn.Subscribe([&respawns] { ++respawns; });

    // The target has 1 health, so a hit of 3 leaves 1 - 3 = -2. The value is not clamped at zero,
    // which lets the check after the next hit show that this hit took nothing more.
    target.OnProjectileHit(3);
    EXPECT_FALSE(target.isAlive);
    EXPECT_TRUE(Targets().targetAliveList.empty());
    EXPECT_LE(target.Health(), 0);
    // Kept for comparison: the same handle after another hit means that no new routine replaced
    // this one.
    const eng::RoutineHandle pending = target.respawnRoutine;
    ASSERT_TRUE(pending.Valid());
    // Later hits on the dead target are lost: no second death, no second respawn.
    target.OnProjectileHit(1);
    EXPECT_EQ(target.Health(), -2);
    EXPECT_EQ(target.respawnRoutine, pending);

    // Moved by hand, so that finding it at origin later proves the respawn puts it back.
    target.GetNode().localPosition = origin + eng::Vec3{0.0f, -2.0f, 0.0f}; // knocked down
    // Stops 0.2 seconds short of the return; the 0.3 that follow end 0.1 seconds past it.
    game->Advance(target.respawnInterval - 0.2);
    EXPECT_FALSE(target.isAlive);
    game->Advance(0.3);
    EXPECT_TRUE(target.isAlive);
    EXPECT_EQ(target.Health(), 1);
    EXPECT_EQ(target.GetNode().localPosition, origin);
    EXPECT_EQ(Targets().targetAliveList, std::vector<game::Target*>{&target});
    EXPECT_EQ(respawns, 1);
}

// A bullet flying into the target, as a soldier's shot would.
eng::Node& Fire(eng::Node& root, const game::Target& target, int damage, const std::string& name)
{
    eng::Node& bullet = root.CreateChild(name);
    // 4 units in front of the target and 0.9 up, the middle of the plain target's board, which is
    // 1.8 high.
    bullet.SetPosition(target.GetNode().Position() + eng::Vec3{0.0f, 0.9f, -4.0f});
    bullet.AddComponent<game::PooledProjectile>().SetDamageValue(damage);
    bullet.AddComponent<eng::SphereCollider>(0.05f);
    auto& body = bullet.AddComponent<eng::Rigidbody>();
    body.useGravity = false;
    // At this speed the 4 units to the target take 0.05 seconds, well inside the 0.2 the test
    // advances.
    body.velocity = {0.0f, 0.0f, 80.0f}; // crosses the thin board within one step
    return bullet;
}

TEST_F(TargetBaseTest, ABulletTakesTheTargetDownWithItsAnimationAndItsColliderAndItRisesAgain)
{
    StartPlainRange();
    game::Target& target = Target(0);
    ASSERT_NE(target.targetAnimator, nullptr);
    ASSERT_NE(target.myCollider, nullptr);
    // Starts from the same place as the bullet, with the same radius and speed, but carries no
    // PooledProjectile and so no damage value.
    eng::Node& stray = game->engine.Root().CreateChild("Crate"); // not a bullet: no damage
    stray.SetPosition(target.GetNode().Position() + eng::Vec3{0.0f, 0.9f, -4.0f});
    stray.AddComponent<eng::SphereCollider>(0.05f);
    auto& crate = stray.AddComponent<eng::Rigidbody>();
    crate.useGravity = false;
    crate.velocity = {0.0f, 0.0f, 80.0f};
    game->Advance(0.2);
    EXPECT_TRUE(target.isAlive);
    stray.Destroy(); // it came to rest against the board

    eng::Node& bullet = Fire(game->engine.Root(), target, 1, "Bullet");
    game->Advance(0.2);
    bullet.Destroy(); // a spent bullet goes back to its pool
    EXPECT_FALSE(target.isAlive);
    EXPECT_FALSE(target.myCollider->Enabled());
    // The state names are the poses the window draws: down while destroyed, rising on return.
    EXPECT_EQ(target.targetAnimator->CurrentStateName(), "Destroy");
    EXPECT_EQ(target.GetNode().GetComponent<eng::ModelRenderer>()->pose, "Destroy");
    game->Advance(1.0);
    EXPECT_EQ(target.targetAnimator->CurrentStateName(), "Destroy");
    // Steps by single frames to stop on the very frame of the return, before the animator has
    // moved on. The limit of 60 seconds of game time makes a target that stays down fail the
    // checks below instead of looping forever.
    while (!target.isAlive && game->engine.time.time < 60.0)
    {
        game->engine.RunFrames(1);
    }
    EXPECT_TRUE(target.myCollider->Enabled());
    game->engine.RunFrames(1); // the animator takes the trigger on its next update
    EXPECT_EQ(target.targetAnimator->CurrentStateName(), "Spawn");
    game->Advance(1.0);
    EXPECT_EQ(target.targetAnimator->CurrentStateName(), "Idle");
}

TEST_F(TargetBaseTest, SoldiersOfADeadTargetMoveOnCelebrateWhenNoneIsLeftAndTakeTheNextRespawn)
{
    StartRange();
    Targets().SpawnTargetPrefab(2); // a second plain target
    game->engine.RunFrames(1);
    ASSERT_EQ(Targets().targetExistsList.size(), 2u);
    BuySoldiers(3);
    game::Target& first = Target(0);
    game::Target& second = Target(1);
    game::Soldier& a = TrainingSoldier(0);
    game::Soldier& b = TrainingSoldier(1);
    // Not passed through TrainingSoldier, so it is not marked as training. That sets it apart from
    // a and b, although it aims at the same target and counts among its three soldiers.
    game::Soldier* back = SoldierIn(2); // sent back to the grid before the target fell
    ASSERT_NE(back, nullptr);
    a.SetShootingTarget(&first);
    b.SetShootingTarget(&first);
    back->SetShootingTarget(&first);
    EXPECT_TRUE(first.isTargetted);
    EXPECT_EQ(first.soldiersTaggeting.size(), 3u);

    // Setting the health to zero runs the whole fall at once, with no projectile: the soldiers are
    // passed on before the call returns.
    first.SetHealth(0);
    // Both go to the only other alive target; the soldier off the range is left alone.
    EXPECT_EQ(a.ShootingTarget(), &second);
    EXPECT_EQ(b.ShootingTarget(), &second);
    EXPECT_EQ(back->ShootingTarget(), &first);
    EXPECT_FALSE(first.isTargetted);
    EXPECT_TRUE(first.soldiersTaggeting.empty());

    // Now no target is left to pass them to, so the soldiers lose their aim, turn idle and
    // celebrate.
    second.SetHealth(0);
    for (game::Soldier* s : {&a, &b})
    {
        EXPECT_EQ(s->ShootingTarget(), nullptr);
        EXPECT_TRUE(s->isIdle);
        EXPECT_EQ(s->GetPreviousAnimationString(), game::Const::SOLDIER_TRIGGER_ANIMATION_CELEBRATION_PARAMTER);
    }

    // Both targets fell at the same game time, so second may be back by now as well. The checks
    // therefore ask for some alive target and not for first.
    game->Advance(first.respawnInterval + 0.1);
    ASSERT_TRUE(first.isAlive);
    for (game::Soldier* s : {&a, &b})
    {
        EXPECT_FALSE(s->isIdle);
        EXPECT_NE(s->ShootingTarget(), nullptr);
        EXPECT_TRUE(s->ShootingTarget()->isAlive);
    }
}

TEST_F(TargetBaseTest, TournamentTakesEveryTargetDownStopsRespawnsAndBringsThemBackASecondAfterItsEnd)
{
    StartPlainRange();
    Targets().SpawnTargetPrefab(2);
    game->engine.RunFrames(1);
    bool tournamentOn = false;
    Targets().tournamentQuery = [&tournamentOn] { return tournamentOn; };
    game::Target& dead = Target(0);
    game::Target& standing = Target(1);
    // One target is down with its respawn pending and the other still stands, so the event has to
    // stop a routine as well as take a target down.
    dead.SetHealth(0);

    tournamentOn = true;
    Targets().Instance_shootingTournamentEvent();
    EXPECT_FALSE(standing.isAlive);
    EXPECT_TRUE(Targets().targetAliveList.empty());
    EXPECT_FALSE(dead.respawnRoutine.Valid());
    // Runs a second past the interval, when a routine that had survived the event would have
    // brought the target back.
    game->Advance(dead.respawnInterval + 1.0);
    EXPECT_FALSE(dead.isAlive);

    tournamentOn = false;
    Targets().Instance_endShootingTournamentEvent();
    // 0.9 seconds and then 0.2 more put the checks on either side of the one-second delay.
    game->Advance(0.9);
    EXPECT_FALSE(standing.isAlive);
    game->Advance(0.2);
    EXPECT_TRUE(dead.isAlive);
    EXPECT_TRUE(standing.isAlive);
    EXPECT_EQ(dead.Health(), 1);
    EXPECT_EQ(Targets().targetAliveList.size(), 2u);
}

TEST_F(TargetBaseTest, ARespawnDueDuringATournamentWaitsForItsEnd)
{
    StartRange();
    bool tournamentOn = false;
    Targets().tournamentQuery = [&tournamentOn] { return tournamentOn; };
    game::Target& target = Target(0);
    target.SetHealth(0);
    tournamentOn = true; // began without this target's respawn being stopped
    // The routine is still pending and runs out during this wait, so it has to ask tournamentQuery
    // itself before bringing the target back.
    game->Advance(target.respawnInterval + 0.5);
    EXPECT_FALSE(target.isAlive);
    EXPECT_TRUE(Targets().targetAliveList.empty());
}

} // namespace
