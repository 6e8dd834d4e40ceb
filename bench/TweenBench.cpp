// Tween engine throughput: updates of many running scale and position tweens (the figure
// tween-compare.sh holds against tween.js), and the create-run-kill churn of short tweens.
#include "platform/Engine.h"
#include "platform/NodeTweens.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{

constexpr float FRAME = 1.0f / 60.0f;

// Half the tweens scale a node with out-back, half move one with out-quad; 0.5 s, endless yoyo.
void BM_TweenUpdate(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    eng::Engine engine;
    engine.tweens.SetCapacity(count + 16, 50);
    for (int i = 0; i < count / 2; ++i)
    {
        eng::Node& node = engine.Root().CreateChild("n");
        eng::DOScale(node, 1.5f, 0.5f).SetEase(eng::Ease::OutBack).SetLoops(-1, eng::LoopType::Yoyo);
        eng::DOLocalMove(node, {100.0f, 50.0f, 0.0f}, 0.5f)
            .SetEase(eng::Ease::OutQuad)
            .SetLoops(-1, eng::LoopType::Yoyo);
    }
    for (auto _ : state)
    {
        engine.tweens.Update(FRAME, FRAME);
    }
    state.SetItemsProcessed(state.iterations() * (count / 2) * 2);
    state.counters["tweens"] = static_cast<double>(count / 2 * 2);
}
BENCHMARK(BM_TweenUpdate)->Arg(1000)->Arg(10000);

// Every frame starts `count` / 10 short tweens with a completion callback; each lives 10 frames.
void BM_TweenChurn(benchmark::State& state)
{
    const int perFrame = static_cast<int>(state.range(0)) / 10;
    eng::Engine engine;
    engine.tweens.SetCapacity(1250, 50);
    std::vector<eng::Node*> nodes;
    for (int i = 0; i < perFrame; ++i)
    {
        nodes.push_back(&engine.Root().CreateChild("n"));
    }
    long completed = 0;
    for (auto _ : state)
    {
        for (eng::Node* n : nodes)
        {
            eng::DOLocalMoveY(*n, 1.0f, 10.0f * FRAME)
                .SetEase(eng::Ease::OutExpo)
                .OnComplete([&completed] { ++completed; });
        }
        engine.tweens.Update(FRAME, FRAME);
    }
    benchmark::DoNotOptimize(completed);
    state.SetItemsProcessed(state.iterations() * perFrame);
    state.counters["alive"] = engine.tweens.AliveCount();
}
BENCHMARK(BM_TweenChurn)->Arg(1000);

} // namespace
