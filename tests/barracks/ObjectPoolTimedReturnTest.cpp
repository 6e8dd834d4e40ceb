/*
 * Drives the object pools on simulated time and checks when a spawned bullet or tap effect is
 * switched off again and back in its pool. Tests spawn through the fixture's pools, step the clock
 * with Advance or Frame, then read the node's active flag. Bullets get their delay from the
 * PoolSoldierBullet call, while tap effects carry a fixed half second that starts at the spawn.
 */
#include "barracks/ObjectPoolFixture.h"

namespace pooltest
{
namespace
{

using ObjectPoolTimedReturnTest = ObjectPoolFixture;

TEST_F(ObjectPoolTimedReturnTest, BulletIsParkedOnceItsDelayHasPassed)
{
    auto* bullet = pools.SpawnSoldierBullet(1, 1, bulletPrefab, impactPrefab, 0.0f);
    ASSERT_NE(bullet, nullptr);
    // Moved off the origin so that the zero position expected after parking proves a reset.
    bullet->GetNode().SetPosition({0, 1, 8});
    pools.PoolSoldierBullet(*bullet, 0.5f);

    // The checks straddle the 0.5 s delay: still flying at 0.45, parked by 0.55.
    engine.Advance(0.45);
    EXPECT_TRUE(bullet->GetNode().ActiveSelf());
    EXPECT_FALSE(pools.bulletExplosionPool.Contains(bullet->GetNode()));

    engine.Advance(0.1);
    EXPECT_FALSE(bullet->GetNode().ActiveSelf());
    EXPECT_TRUE(pools.bulletExplosionPool.Contains(bullet->GetNode()));
    EXPECT_EQ(bullet->GetNode().Parent(), pools.bulletParentTransform);
    EXPECT_EQ(bullet->GetNode().Position(), eng::Vec3::Zero());
}

struct Host : eng::Component
{
};

// Both references are held across the wait, so the clock and the counter must outlive it.
eng::Routine MarkAfter(float seconds, const eng::Time& time, std::uint64_t& frame)
{
    co_await eng::WaitSeconds(seconds);
    frame = time.frameCount;
}

TEST_F(ObjectPoolTimedReturnTest, ReturnComesDueOnTheFrameATimedWaitWould)
{
    Host& host = root.CreateChild("Host").AddComponent<Host>();
    for (float delay : {0.0f, 0.1f, 0.25f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(delay);
        auto* bullet = pools.SpawnSoldierBullet(0, 1, bulletPrefab, impactPrefab, 0.0f);
        ASSERT_NE(bullet, nullptr);
        std::uint64_t waited = 0;
        // Started in the same frame as the pool request, so both delays count from the same
        // moment.
        host.StartRoutine(MarkAfter(delay, engine.time, waited));
        pools.PoolSoldierBullet(*bullet, delay);
        std::uint64_t parked = 0;
        // Zero means "not parked yet"; the cap of 120 frames ends the loop if the return never
        // comes.
        for (int frame = 0; frame < 120 && parked == 0; ++frame)
        {
            Frame();
            parked = bullet->GetNode().ActiveSelf() ? 0 : engine.time.frameCount;
        }
        // Without this, a wait and a return that both never happened would compare equal as 0 and
        // 0.
        EXPECT_NE(waited, 0u);
        EXPECT_EQ(parked, waited);
    }
}

TEST_F(ObjectPoolTimedReturnTest, AnEarlierReturnWinsAndNeverPullsTheBulletOutOfItsNextFlight)
{
    // A safety return a second out, then a hit that returns it at once.
    auto* bullet = pools.SpawnSoldierBullet(1, 1, bulletPrefab, impactPrefab, 0.0f);
    ASSERT_NE(bullet, nullptr);
    pools.PoolSoldierBullet(*bullet, 1.0f);
    pools.PoolSoldierBullet(*bullet, 0.0f);
    Frame();
    ASSERT_FALSE(bullet->GetNode().ActiveSelf());

    // The next shot takes the same bullet; the old one-second return must leave it flying.
    ASSERT_EQ(pools.SpawnSoldierBullet(1, 1, bulletPrefab, impactPrefab, 0.0f), bullet);
    engine.Advance(1.5);
    EXPECT_TRUE(bullet->GetNode().ActiveSelf());

    // A later return asked for while an earlier one is pending does not delay it.
    pools.PoolSoldierBullet(*bullet, 0.2f);
    pools.PoolSoldierBullet(*bullet, 5.0f);
    // Past the 0.2 s return but far short of the 5 s one, so only the earlier request can have
    // parked it.
    engine.Advance(0.25);
    EXPECT_FALSE(bullet->GetNode().ActiveSelf());
}

TEST_F(ObjectPoolTimedReturnTest, TournamentTapEffectGoesBackHalfASecondAfterEverySpawn)
{
    eng::Node& button = root.CreateChild("ShootButton");
    eng::Node* vfx = pools.SpawnTournamentTapVFX({10, 20, 0}, button);
    ASSERT_NE(vfx, nullptr);
    EXPECT_EQ(vfx->Parent(), &button);
    EXPECT_EQ(vfx->Position(), (eng::Vec3{10, 20, 0}));
    EXPECT_TRUE(pools.tournamentTapVFXPool.Empty());

    engine.Advance(0.45);
    EXPECT_TRUE(vfx->ActiveSelf());
    engine.Advance(0.1);
    EXPECT_FALSE(vfx->ActiveSelf());
    EXPECT_TRUE(pools.tournamentTapVFXPool.Contains(*vfx));

    // The same pointer and an unchanged count together show that the second tap reused the parked
    // effect.
    int before = created;
    ASSERT_EQ(pools.SpawnTournamentTapVFX({30, 40, 0}, button), vfx);
    EXPECT_EQ(created, before);
    EXPECT_TRUE(vfx->ActiveSelf());
    engine.Advance(0.55);
    EXPECT_FALSE(vfx->ActiveSelf());
    EXPECT_EQ(pools.tournamentTapVFXPool.Size(), 1u);
}

TEST_F(ObjectPoolTimedReturnTest, TapsFasterThanTheEffectLastsEachGetTheirOwnEffect)
{
    eng::Node& button = root.CreateChild("ShootButton");
    eng::Node* first = pools.SpawnTournamentTapVFX({}, button);
    engine.Advance(0.2);
    eng::Node* second = pools.SpawnTournamentTapVFX({}, button);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, first);
    // The clock is now at 0.55: the first effect was due at 0.5, the second, spawned at 0.2, not
    // until 0.7.
    engine.Advance(0.35);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());
    engine.Advance(0.2);
    EXPECT_FALSE(second->ActiveSelf());
}

} // namespace
} // namespace pooltest
