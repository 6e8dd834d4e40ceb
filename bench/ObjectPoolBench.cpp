// Cost of the object pools under a full range: every round nine soldiers of three levels fire a
// bullet with its muzzle flash and impact and are paid with a floating text, two grid soldiers turn
// over and a gift box opens; everything is in play for a frame or two, then goes back to its pool. Reported per round,
// once warm: time, heap allocations and objects created.
#include "barracks/ObjectPoolManager.h"
#include "platform/Engine.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{

// Counts heap allocations made on this thread while `counting` is set.
thread_local bool counting = false;
thread_local long allocations = 0;

} // namespace

void* operator new(std::size_t size)
{
    if (counting)
    {
        ++allocations;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}

// The operator new above takes its memory from malloc, so free is the right release; GCC cannot see
// that through the replacement and warns once the two are inlined together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace
{

struct Range
{
    eng::Engine engine;
    eng::Node& poolNode = engine.Root().CreateChild("ObjectPoolManager");
    game::ObjectPoolManager& pools = poolNode.AddComponent<game::ObjectPoolManager>();
    long created = 0;
    game::Prefab bullet = Plain("Bullet", [](eng::Node& n) { n.AddComponent<game::PooledProjectile>(); });
    game::Prefab muzzle = Plain("Muzzle", [](eng::Node& n) { n.AddComponent<game::PooledEffect>(); });
    game::Prefab impact = Plain("Impact", [](eng::Node& n) { n.AddComponent<game::PooledEffect>(); });
    std::vector<game::PooledProjectile*> bullets;
    std::vector<game::PooledEffect*> flashes;
    std::vector<eng::Node*> texts;
    std::vector<game::PooledEffect*> hits;

    Range()
    {
        pools.bulletParentTransform = &poolNode.CreateChild("BulletPool");
        pools.bulletParentImpactPool = &poolNode.CreateChild("ImpactPool");
        pools.bulletParentMuzzlePool = &poolNode.CreateChild("MuzzlePool");
        pools.parent3DPoolTransform = &poolNode.CreateChild("Pool3D");
        pools.parentUIPoolTransform = &poolNode.CreateChild("PoolUI");
        pools.parentIncomePoolTransform = &poolNode.CreateChild("IncomePool");
        pools.soldierPrefabs.push_back(Plain("Soldier", [](eng::Node&) {}));
        pools.soldier3DPrefabs.push_back(Plain("Soldier3D", [](eng::Node&) {}));
        pools.giftPrefab = Plain("GiftBox", [](eng::Node&) {});
        pools.incomeTextPrefab = Plain("IncomeText", [](eng::Node&) {});
        pools.Initialize();
        bullets.reserve(9);
        flashes.reserve(9);
        texts.reserve(9);
        hits.reserve(9);
    }

    template <typename Dress> game::Prefab Plain(const char* name, Dress dress)
    {
        return [this, name, dress](eng::Node& parent) -> eng::Node&
        {
            ++created;
            eng::Node& n = parent.CreateChild(name);
            dress(n);
            return n;
        };
    }

    void Round()
    {
        bullets.clear();
        flashes.clear();
        texts.clear();
        for (int soldier = 0; soldier < 9; ++soldier)
        {
            int level = soldier % 3;
            bullets.push_back(pools.SpawnSoldierBullet(level, 1, bullet, impact, 0.0f));
            flashes.push_back(pools.SpawnMuzzleFX(level, engine.Root(), muzzle));
            texts.push_back(pools.SpawnIncomeText("12", {}, 1.0f));
        }
        eng::Node* first = pools.SpawnSoldierUI(0, nullptr);
        eng::Node* second = pools.SpawnSoldierUI(0, nullptr);
        eng::Node* box = pools.SpawnGiftBox(nullptr);
        engine.RunFrames(1); // shots in flight
        hits.clear();
        for (std::size_t i = 0; i < bullets.size(); ++i)
        {
            hits.push_back(pools.SpawnImpactFX(bullets[i]->level, {0, 0, 9}, impact, eng::Quat::Identity()));
            pools.PoolSoldierBullet(*bullets[i], 0.0f);
            pools.PoolMuzzleFX(*flashes[i]);
            pools.PoolIncomeText(*texts[i]);
        }
        pools.PoolSoldierUI(0, *first);
        pools.PoolSoldierUI(0, *second);
        pools.PoolGiftBox(*box);
        engine.RunFrames(1); // impacts showing; the bullets' returns come due
        for (game::PooledEffect* hit : hits)
        {
            pools.PoolImpactFX(*hit);
        }
    }
};

void BM_ObjectPoolsFullRangeRound(benchmark::State& state)
{
    Range range;
    for (int i = 0; i < 10; ++i)
    {
        range.Round();
    }
    long createdWarm = range.created;
    allocations = 0;
    counting = true;
    for (auto _ : state)
    {
        range.Round();
    }
    counting = false;
    const double rounds = static_cast<double>(state.iterations());
    state.counters["allocs/round"] = static_cast<double>(allocations) / rounds;
    state.counters["created/round"] = static_cast<double>(range.created - createdWarm) / rounds;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ObjectPoolsFullRangeRound);

} // namespace
