// Cost of the interface's per-event and per-frame work on a panel tree of the game's size: a ray
// cast through every element under a point (done on each pointer event), and a frame in which a
// grid layout group checks its children for changes.
#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <benchmark/benchmark.h>

namespace
{

// `panels` full-screen panels, each with a 4-column grid of `cells` cells holding an image and
// a label: roughly what the game's canvases hold at once when panels × cells is a few hundred.
void BuildScene(eng::Engine& engine, int panels, int cells)
{
    eng::Node& canvasNode = engine.Root().CreateChild("Canvas");
    canvasNode.AddComponent<eng::CanvasScaler>();
    canvasNode.AddComponent<eng::Canvas>();
    for (int p = 0; p < panels; ++p)
    {
        eng::Node& panel = canvasNode.CreateChild("Panel");
        auto& rt = panel.AddComponent<eng::RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
        panel.AddComponent<eng::Image>();
        auto& grid = panel.AddComponent<eng::GridLayoutGroup>();
        grid.constraint = eng::GridConstraint::FixedColumnCount;
        grid.constraintCount = 4;
        grid.cellSize = {250, 250};
        for (int c = 0; c < cells; ++c)
        {
            eng::Node& cell = panel.CreateChild("Cell");
            cell.AddComponent<eng::RectTransform>();
            cell.AddComponent<eng::Image>();
            eng::Node& label = cell.CreateChild("Label");
            label.AddComponent<eng::RectTransform>();
            label.AddComponent<eng::Text>().text = "<sprite=0> 1,234";
        }
    }
    engine.RunFrames(1);
}

void BM_UiRaycastAll(benchmark::State& state)
{
    eng::Engine engine;
    const int panels = static_cast<int>(state.range(0));
    const int cells = static_cast<int>(state.range(1));
    BuildScene(engine, panels, cells);
    std::size_t hits = 0;
    for (auto _ : state)
    {
        auto results = engine.pointer.RaycastAll({130, 1790});
        hits = results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["elements"] = static_cast<double>(panels * (1 + cells * 2));
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_UiRaycastAll)->Args({1, 16})->Args({4, 32})->Args({8, 64});

void BM_UiFrameWithLayoutChecks(benchmark::State& state)
{
    eng::Engine engine;
    const int panels = static_cast<int>(state.range(0));
    BuildScene(engine, panels, 16);
    for (auto _ : state)
    {
        engine.RunFrames(1);
    }
    state.counters["groups"] = static_cast<double>(panels);
}
BENCHMARK(BM_UiFrameWithLayoutChecks)->Arg(1)->Arg(8)->Arg(32);

} // namespace
