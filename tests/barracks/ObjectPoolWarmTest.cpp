/*
 * Checks that the pools stop creating objects once they have been filled, and that a started game
 * has its soldier models ready. The firing test plays one round to fill the pools, then repeats it
 * and compares creation and node counts with that baseline. This works only because a round gives
 * back everything it takes. The scene test builds a whole game from its tables instead and reads
 * the pool manager it sets up.
 */
#include "barracks/ObjectPoolFixture.h"
#include "core/Game.h"
#include "core/GameManager.h"

#include <vector>

namespace pooltest
{
namespace
{

using ObjectPoolWarmTest = ObjectPoolFixture;

// One second of a full range: nine soldiers of three levels each fire a bullet with its flash and
// impact and are paid with a floating text; the grid turns two soldiers over and opens a box.
void PlayOneRound(ObjectPoolFixture& f)
{
    game::ObjectPoolManager& pools = f.pools;
    std::vector<game::PooledProjectile*> bullets;
    std::vector<game::PooledEffect*> effects;
    std::vector<eng::Node*> texts;
    for (int soldier = 0; soldier < 9; ++soldier)
    {
        // Soldiers 0 to 8 get levels 0, 1, 2, 0, 1, 2 and so on, three of each.
        int level = soldier % 3;
        bullets.push_back(pools.SpawnSoldierBullet(level, 1, f.bulletPrefab, f.impactPrefab, 0.0f));
        effects.push_back(pools.SpawnMuzzleFX(level, f.root, f.muzzlePrefab));
        texts.push_back(pools.SpawnIncomeText("12", {0, 0, 0}, 1.0f));
    }
    // Both are taken before either goes back, so a round needs two soldiers at once and the pool
    // must hold two.
    eng::Node* merged = pools.SpawnSoldierUI(0, nullptr);
    eng::Node* other = pools.SpawnSoldierUI(0, nullptr);
    eng::Node* box = pools.SpawnGiftBox(nullptr);
    f.engine.Advance(0.5);
    // The three lists were filled side by side, so one index picks the bullet, flash and text of
    // the same soldier.
    for (std::size_t i = 0; i < bullets.size(); ++i)
    {
        auto* impact = pools.SpawnImpactFX(bullets[i]->level, {0, 0, 9}, f.impactPrefab, eng::Quat::Identity());
        pools.PoolSoldierBullet(*bullets[i], 0.0f);
        pools.PoolMuzzleFX(*effects[i]);
        pools.PoolIncomeText(*texts[i]);
        pools.PoolImpactFX(*impact);
    }
    pools.PoolSoldierUI(0, *merged);
    pools.PoolSoldierUI(0, *other);
    pools.PoolGiftBox(*box);
    // Gives the zero-delay bullet returns time to come due, so the next round finds the bullets
    // parked.
    f.engine.Advance(0.5);
}

TEST_F(ObjectPoolWarmTest, SteadyFiringCreatesNoObjectsOnceWarm)
{
    // The first round may create objects; the counts taken after it are the limit for the next
    // hundred.
    PlayOneRound(*this);
    int warmCreated = created;
    std::size_t warmNodes = CountNodes(root);
    for (int round = 0; round < 100; ++round)
    {
        PlayOneRound(*this);
    }
    EXPECT_EQ(created, warmCreated);
    EXPECT_EQ(CountNodes(root), warmNodes);
    // Nine were out at once and all came back; the three bullet levels share this one pool.
    EXPECT_EQ(pools.bulletExplosionPool.Size(), 9u);
    EXPECT_EQ(pools.incomeTextPool.Size(), 9u);
}

TEST(ObjectPoolSceneTest, GameSceneStartsWithAModelOfEveryLevelReady)
{
    auto tables = game::Game::LoadTables(game::GameOptions{}, nullptr);
    ASSERT_TRUE(tables);
    game::Game game(game::GameOptions{}, *tables);
    game.Start();
    game.Advance(0.1);
    game::ObjectPoolManager* pools = game::ObjectPoolManager::TryGet();
    ASSERT_NE(pools, nullptr);
    ASSERT_EQ(pools->soldier3DPoolList.size(), pools->soldier3DPrefabs.size());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(pools->soldier3DPoolList.empty());
    for (const auto& list : pools->soldier3DPoolList)
    {
        // Must stop the test on failure, as the next line reads the first member.
        ASSERT_EQ(list.objects.Size(), 1u) << "level " << list.level;
        EXPECT_FALSE(list.objects.Members()[0].node->ActiveSelf());
    }
    EXPECT_EQ(pools->soldierUIPoolList.size(), pools->soldierPrefabs.size());
    EXPECT_EQ(pools->soldierSprites.size(), pools->soldierPrefabs.size());

    eng::Node* soldier = pools->SpawnSoldierUI(0, nullptr);
    ASSERT_NE(soldier, nullptr);
    pools->PoolSoldierUI(0, *soldier);
    EXPECT_EQ(pools->SpawnSoldierUI(0, nullptr), soldier);
}

} // namespace
} // namespace pooltest
