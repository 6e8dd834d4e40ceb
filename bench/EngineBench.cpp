// Frame cost of the engine with many routines and event handlers alive, and the cold start of the
// game scene up to onGameStart.
#include "core/Game.h"
#include "core/GameManager.h"
#include "platform/Engine.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{

// The frame benchmark gives each of N child nodes an empty component, there to run a routine, and
// subscribes N handlers to one event. Routines and handlers all bump the same counter, so a
// callback does almost no work and resuming and dispatching them makes up the cost. The cold-start
// benchmark loads its tables once, then builds a new game per iteration and steps it until the
// start event sets a flag.
struct Host : eng::Component
{
};

eng::Routine Ticker(int& counter)
{
    for (;;)
    {
        ++counter;
        co_await eng::WaitFrame();
    }
}

eng::Routine Sleeper(int& counter)
{
    for (;;)
    {
        co_await eng::WaitSeconds(0.5f);
        ++counter;
    }
}

void BM_FrameWithRoutinesAndHandlers(benchmark::State& state)
{
    const int routines = static_cast<int>(state.range(0));
    eng::Engine engine;
    eng::Event<float> gold;
    std::vector<eng::Subscription> listening;
    int counter = 0;
    std::vector<Host*> hosts;
    for (int i = 0; i < routines; ++i)
    {
        auto& host = engine.Root().CreateChild("n").AddComponent<Host>();
        // Even hosts resume every frame and odd ones wait half a second between resumes, so 100
        // routines are 50 of each.
        host.StartRoutine(i % 2 == 0 ? Ticker(counter) : Sleeper(counter));
        listening.push_back(gold.Subscribe([&counter](float v) { counter += static_cast<int>(v); }));
    }
    for (auto _ : state)
    {
        engine.RunFrames(1);
        gold.Raise(1.0f);
    }
    benchmark::DoNotOptimize(counter);
    // An item is one frame, whatever the number of routines.
    state.SetItemsProcessed(state.iterations());
    state.counters["routines"] = routines;
}
BENCHMARK(BM_FrameWithRoutinesAndHandlers)->Arg(100)->Arg(1000)->Arg(10000);

void BM_ColdStartToGameStart(benchmark::State& state)
{
    auto tables = game::Game::LoadTables(game::GameOptions{}, nullptr);
    for (auto _ : state)
    {
        game::Game game(game::GameOptions{}, *tables);
        bool started = false;
        game.Start();
        auto gameStartListener = game::GameManager::Get().onGameStart.Subscribe([&] { started = true; });
        // The cap of 10 frames ends the loop even if the event never comes.
        while (!started && game.engine.time.frameCount < 10)
        {
            game.engine.RunFrames(1);
        }
        benchmark::DoNotOptimize(started);
    }
}
BENCHMARK(BM_ColdStartToGameStart)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
