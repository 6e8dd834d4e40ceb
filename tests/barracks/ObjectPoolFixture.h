/*
 * Builds a small scene in which the object pools can be driven without the rest of the game. The
 * fixture's constructor wires parking parents and templates into the pool manager and then
 * initialises it. Templates come from Counting, which raises a shared counter whenever a pool
 * builds an object, so a test tells a fresh object from a reused one by comparing the counter
 * before and after a call. The small components record what the pool hooks pass them, and Frame
 * lets a pending return take place.
 */
#pragma once
// A bare scene with the object pools, their parking parents and counting templates, started as the
// game starts them. Templates carry small test components for the hooks the pools call.

#include "barracks/ObjectPoolManager.h"
#include "barracks/PoolHooks.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace pooltest
{

struct TestSoldier : eng::Component, game::PooledSoldierUI
{
    eng::Image* visual = nullptr;
    eng::Graphic* PooledVisual() override { return visual; }
};

struct TestFreeBox : eng::Component, game::PooledFreeBox
{
    // Stays -1 until the hook runs, which tells a box that was never given a level from one of
    // level 0.
    int freeBoxLevel = -1;
    void SetFreeBoxLevel(int level) override { freeBoxLevel = level; }
};

struct TestSpecialTarget : eng::Component, game::PooledSpecialTarget
{
    eng::Node* visuals = nullptr;
    int initializeCalls = 0;
    bool isUI = false;
    void Initialize(bool ui) override
    {
        ++initializeCalls;
        isUI = ui;
    }
    eng::Node* PooledVisuals() override { return visuals; }
};

struct TestIncomeText : eng::Component, game::PooledIncomeText
{
    std::string shown;
    int populateCalls = 0;
    void PopulateIncomeData(const std::string& text) override
    {
        shown = text;
        ++populateCalls;
    }
};

// Counts the node itself plus all its descendants, active or not: a leaf gives 1, a node with two
// leaf children gives 3.
inline std::size_t CountNodes(const eng::Node& node)
{
    std::size_t count = 1;
    for (const auto& child : node.Children())
    {
        count += CountNodes(*child);
    }
    return count;
}

struct ObjectPoolFixture : ::testing::Test
{
    // Valid levels for the soldier lists run from 0 to 3.
    static constexpr int LEVELS = 4;

    // The members below are initialised in this order and each needs the one before it: the root
    // belongs to the engine, the pool node hangs under the root, and the manager sits on the pool
    // node.
    eng::Engine engine;
    eng::Node& root = engine.Root();
    eng::Node& poolNode = root.CreateChild("ObjectPoolManager");
    game::ObjectPoolManager& pools = poolNode.AddComponent<game::ObjectPoolManager>();
    int created = 0; // objects built from any template

    // Per-soldier templates the firing code hands to the pools.
    game::Prefab bulletPrefab = Counting("Bullet", [](eng::Node& n) { n.AddComponent<game::PooledProjectile>(); });
    game::Prefab muzzlePrefab = Counting("Muzzle", [](eng::Node& n) { n.AddComponent<game::PooledEffect>(); });
    game::Prefab impactPrefab = Counting("Impact", [](eng::Node& n) { n.AddComponent<game::PooledEffect>(); });

    ObjectPoolFixture()
    {
        pools.bulletParentTransform = &poolNode.CreateChild("BulletPool");
        pools.bulletParentImpactPool = &poolNode.CreateChild("ImpactPool");
        pools.bulletParentMuzzlePool = &poolNode.CreateChild("MuzzlePool");
        pools.parent3DPoolTransform = &poolNode.CreateChild("Pool3D");
        pools.parentUIPoolTransform = &poolNode.CreateChild("PoolUI");
        pools.parentIncomePoolTransform = &poolNode.CreateChild("IncomePool");
        for (int level = 0; level < LEVELS; ++level)
        {
            pools.soldierPrefabs.push_back(Counting("Soldier",
                                                    [](eng::Node& n)
                                                    {
                                                        auto& soldier = n.AddComponent<TestSoldier>();
                                                        // The picture sits on a child node, so a tween on it
                                                        // has a different target from one on the soldier's
                                                        // own node.
                                                        soldier.visual =
                                                            &n.CreateChild("Visual").AddComponent<eng::Image>();
                                                    }));
            pools.soldier3DPrefabs.push_back(Counting("Soldier3D", [](eng::Node&) {}));
        }
        pools.giftPrefab = Counting("GiftBox", [](eng::Node&) {});
        pools.freeBoxPrefab = Counting("FreeBox", [](eng::Node& n) { n.AddComponent<TestFreeBox>(); });
        pools.specialTargetPrefab =
            Counting("SpecialTarget",
                     [](eng::Node& n) { n.AddComponent<TestSpecialTarget>().visuals = &n.CreateChild("Visuals"); });
        pools.incomeTextPrefab = Counting("IncomeText", [](eng::Node& n) { n.AddComponent<TestIncomeText>(); });
        pools.tournamentTapVFXPrefab = Counting("TapVFX", [](eng::Node&) {});
        pools.tapSpecialCoinVFXPrefab = Counting("CoinVFX", [](eng::Node&) {});
        // Comes after the parents and templates are set, because start-up already builds and parks
        // one 3D model per level. The counter is therefore above zero when a test begins, and
        // tests compare it with an earlier reading.
        pools.Initialize();
    }

    game::Prefab Counting(std::string name, std::function<void(eng::Node&)> dress)
    {
        // The name and the dressing function are copied into the template, but the counter is
        // reached through the fixture, so a template must not be called after the fixture is gone.
        return [this, name, dress](eng::Node& parent) -> eng::Node&
        {
            ++created;
            eng::Node& n = parent.CreateChild(name);
            dress(n);
            return n;
        };
    }

    void Frame() { engine.RunFrames(1); }
};

} // namespace pooltest
