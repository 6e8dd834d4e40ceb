// Frame cost of the whole game headless with nine soldiers firing as fast as the tournament's shoot
// button lets a player: every soldier is given its force shot every 0.3 s on top of its payouts,
// so bullets, pellets, shells, muzzle flashes and impacts fly all the time against every target of
// the range. Reports the median frame, the heap allocations per simulated second once the scene is
// warm, and how far the pools grew.
#include "AllocationCount.h"
#include "FullRangeScene.h"
#include "barracks/Barracks.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "barracks/Tiles.h"
#include "core/Const.h"
#include "core/Game.h"
#include "economy/Player.h"
#include "targets/Target.h"
#include "targets/TargetManager.h"
#include "targets/TargetUnlocker.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace
{

constexpr float SHOT_PERIOD = 0.3f; // seconds between forced shots of each soldier

// The shoot button for every soldier on the range.
void ForceShots()
{
    for (game::SoldierSpot* spot : game::SoldierStand::Get().soldierSpots)
    {
        if (spot->soldier != nullptr && spot->soldier->shootingTarget != nullptr)
        {
            spot->soldier->TriggerAnimation(spot->soldier->ForceShootTrigger());
        }
    }
}

std::size_t BulletsShown(const game::ObjectPoolManager& pools)
{
    std::size_t shown = 0;
    for (const auto& member : pools.bulletExplosionPool.Members())
    {
        shown += member.node->ActiveSelf() ? 1 : 0;
    }
    return shown;
}

void Simulate(game::Game& scene, int frames, int& sinceShot, int shotFrames)
{
    for (int k = 0; k < frames; ++k)
    {
        if (++sinceShot >= shotFrames)
        {
            sinceShot = 0;
            ForceShots();
        }
        scene.engine.RunFrames(1);
    }
}

void BM_NineSoldiersFiring(benchmark::State& state)
{
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("rangemerge-bench-firing-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dataDir);
    auto scene =
        benchscene::FullRange(dataDir, 9, 10.0); // levels 0 to 8: rifles, shotguns (3) and a grenade launcher (5)
    game::ObjectPoolManager& pools = game::ObjectPoolManager::Get();
    const int shotFrames = std::max(1, static_cast<int>(SHOT_PERIOD / scene->engine.FrameStep() + 0.5f));
    int sinceShot = 0;
    Simulate(*scene, 1200, sinceShot, shotFrames); // twenty seconds: pools and tween slots warm
    const std::size_t bulletsWarm = pools.bulletExplosionPool.Size();
    const std::size_t impactsWarm = pools.bulletImpactPool.Size();

    constexpr int FRAMES = 600; // ten simulated seconds
    std::vector<double> frameMicros;
    frameMicros.reserve(FRAMES);
    long allocations = 0;
    double simulated = 0.0;
    std::size_t peakInFlight = 0;
    int targetDeaths = 0;
    for (auto _ : state)
    {
        frameMicros.clear();
        benchalloc::allocations = 0;
        for (int k = 0; k < FRAMES; ++k)
        {
            const std::size_t aliveBefore = game::TargetManager::Get().targetAliveList.size();
            const auto start = std::chrono::steady_clock::now();
            benchalloc::counting = true;
            if (++sinceShot >= shotFrames)
            {
                sinceShot = 0;
                ForceShots();
            }
            scene->engine.RunFrames(1);
            benchalloc::counting = false;
            const auto end = std::chrono::steady_clock::now();
            frameMicros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            peakInFlight = std::max(peakInFlight, BulletsShown(pools));
            const std::size_t aliveAfter = game::TargetManager::Get().targetAliveList.size();
            targetDeaths += aliveAfter < aliveBefore ? static_cast<int>(aliveBefore - aliveAfter) : 0;
        }
        allocations += benchalloc::allocations;
        simulated += FRAMES * static_cast<double>(scene->engine.FrameStep());
    }
    std::nth_element(frameMicros.begin(), frameMicros.begin() + FRAMES / 2, frameMicros.end());
    state.counters["median_us"] = frameMicros[FRAMES / 2];
    state.counters["allocs/sim_s"] = static_cast<double>(allocations) / simulated;
    state.counters["on_spots"] = game::SoldierStand::Get().soldierTrainingCounter;
    state.counters["peak_in_flight"] = static_cast<double>(peakInFlight);
    state.counters["kills/sim_s"] = static_cast<double>(targetDeaths) / simulated;
    // Bullets out of the range (past the backstop's reach): lost to the pools for good.
    std::size_t strays = 0;
    for (const auto& member : pools.bulletExplosionPool.Members())
    {
        strays += member.node->ActiveSelf() && member.node->Position().Magnitude() > 60.0f ? 1 : 0;
    }
    state.counters["strays"] = static_cast<double>(strays);
    state.counters["bullet_pool"] = static_cast<double>(pools.bulletExplosionPool.Size());
    state.counters["bullet_growth"] = static_cast<double>(pools.bulletExplosionPool.Size() - bulletsWarm);
    state.counters["impact_pool"] = static_cast<double>(pools.bulletImpactPool.Size());
    state.counters["impact_growth"] = static_cast<double>(pools.bulletImpactPool.Size() - impactsWarm);
    scene.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}
BENCHMARK(BM_NineSoldiersFiring)->Unit(benchmark::kMillisecond)->Iterations(3);

// Frame cost against the bullets in flight: the firing range above, run at several firing rates,
// each frame filed under the number of bullets flying as it starts. Reports the median frame of
// the frames with 10, 25 and 40 bullets (each give or take two) and how many frames each had.
void BM_FrameByBulletsInFlight(benchmark::State& state)
{
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("rangemerge-bench-inflight-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dataDir);
    auto scene = benchscene::FullRange(dataDir, 9, 10.0);
    game::ObjectPoolManager& pools = game::ObjectPoolManager::Get();
    const float step = scene->engine.FrameStep();
    int sinceShot = 0;
    Simulate(*scene, 1200, sinceShot, std::max(1, static_cast<int>(SHOT_PERIOD / step + 0.5f)));
    constexpr int BUCKETS[] = {10, 25, 40};
    std::vector<double> byBucket[3];
    for (auto _ : state)
    {
        for (float period : {0.9f, 0.5f, 0.3f, 0.2f, 0.12f})
        {
            const int shotFrames = std::max(1, static_cast<int>(period / step + 0.5f));
            for (int k = 0; k < 900; ++k)
            {
                const int flying = static_cast<int>(BulletsShown(pools));
                const auto start = std::chrono::steady_clock::now();
                if (++sinceShot >= shotFrames)
                {
                    sinceShot = 0;
                    ForceShots();
                }
                scene->engine.RunFrames(1);
                const auto end = std::chrono::steady_clock::now();
                for (int b = 0; b < 3; ++b)
                {
                    if (flying >= BUCKETS[b] - 2 && flying <= BUCKETS[b] + 2)
                    {
                        byBucket[b].push_back(std::chrono::duration<double, std::micro>(end - start).count());
                    }
                }
            }
        }
    }
    for (int b = 0; b < 3; ++b)
    {
        std::vector<double>& v = byBucket[b];
        const std::string name = std::to_string(BUCKETS[b]);
        state.counters["frames_" + name] = static_cast<double>(v.size());
        if (v.empty())
        {
            continue;
        }
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        state.counters["median_us_" + name] = v[v.size() / 2];
    }
    scene.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}
BENCHMARK(BM_FrameByBulletsInFlight)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
