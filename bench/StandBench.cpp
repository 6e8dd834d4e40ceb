// Frame cost of the whole game headless at full load: fifteen cells full, nine soldiers on their
// spots paying on their timers, every unlocked target on the range. Reports the median frame and
// the heap allocations per simulated second once the scene is warm.
#include "AllocationCount.h"
#include "FullRangeScene.h"
#include "barracks/Barracks.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "barracks/Tiles.h"
#include "core/Const.h"
#include "core/Game.h"
#include "economy/Player.h"
#include "targets/TargetManager.h"
#include "targets/TargetUnlocker.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

// Counts every heap allocation (operator new included) while `benchalloc::counting` is set, for
// every bench of the binary. glibc's own allocator does the work.
extern "C" void* __libc_malloc(std::size_t size);
namespace benchalloc
{
thread_local bool counting = false;
thread_local long allocations = 0;
} // namespace benchalloc
extern "C" void* malloc(std::size_t size)
{
    if (benchalloc::counting)
    {
        ++benchalloc::allocations;
    }
    return __libc_malloc(size);
}

namespace
{

void BM_FullRangeFrame(benchmark::State& state)
{
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("rangemerge-bench-stand-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dataDir);
    auto scene = benchscene::FullRange(dataDir, 8, 30.0);
    const int training = game::SoldierStand::Get().soldierTrainingCounter;
    constexpr int FRAMES = 600; // ten simulated seconds
    std::vector<double> frameMicros;
    frameMicros.reserve(FRAMES);
    long allocations = 0;
    double simulated = 0.0;
    const float goldBefore = game::Player::Get().PlayerCurrency();
    for (auto _ : state)
    {
        frameMicros.clear();
        benchalloc::allocations = 0;
        for (int k = 0; k < FRAMES; ++k)
        {
            const auto start = std::chrono::steady_clock::now();
            benchalloc::counting = true;
            scene->engine.RunFrames(1);
            benchalloc::counting = false;
            const auto end = std::chrono::steady_clock::now();
            frameMicros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        allocations += benchalloc::allocations;
        simulated += FRAMES * static_cast<double>(scene->engine.FrameStep());
    }
    std::nth_element(frameMicros.begin(), frameMicros.begin() + FRAMES / 2, frameMicros.end());
    state.counters["median_us"] = frameMicros[FRAMES / 2];
    state.counters["allocs/sim_s"] = static_cast<double>(allocations) / simulated;
    state.counters["on_spots"] = training;
    state.counters["targets_alive"] = static_cast<double>(game::TargetManager::Get().targetAliveList.size());
    state.counters["targets"] = static_cast<double>(game::TargetManager::Get().targetExistsList.size());
    state.counters["gold/sim_s"] = static_cast<double>(game::Player::Get().PlayerCurrency() - goldBefore) / simulated;
    scene.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}
BENCHMARK(BM_FullRangeFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
