// Cost of drawing the 3D range: a full range (the floor, nine spots with their platforms, nine
// soldiers of different levels firing and moving, sixteen targets, a gift box and a few bullets,
// flashes and impacts) drawn by the software renderer into a surface the size of the window's
// range view (540 × 432, and twice that for a high-density screen). Reported per frame, once warm:
// time, triangles sent and the growth of the heap in use (zero: the buffers are reused). A second
// figure is the one-off cost of building every model.
//
// A third figure is the game itself at full load (nine soldiers on their spots, every target up)
// drawn from its range camera, without effects and with them at full load: the nine spots'
// boost embers and every gas, drone and explosive target's effect playing. Only the draw is
// timed (the frame's simulation runs outside the clock); median and 99th percentile frame, the
// particles and triangles drawn and the allocations made while drawing are reported. Those
// allocations are SDL's: its software renderer blends each translucent triangle through a scratch
// surface of its own, so fading particles cost it one each; the renderer's buffers do not grow.
#include "AllocationCount.h"
#include "FullRangeScene.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "core/Game.h"
#include "platform/Engine.h"
#include "platform/ModelRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/sdl/Models.h"
#include "platform/sdl/RangeRenderer.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

std::vector<eng::ModelRenderer*> BuildRange(eng::Engine& engine)
{
    std::vector<eng::ModelRenderer*> soldiers;
    auto add = [&](const std::string& id, eng::Vec3 p, const char* pose) -> eng::ModelRenderer&
    {
        eng::Node& node = engine.Root().CreateChild(id);
        node.localPosition = p;
        auto& model = node.AddComponent<eng::ModelRenderer>(id);
        model.pose = pose;
        return model;
    };
    add("floor/env1", {}, "idle");
    const eng::Vec3 spots[9] = {{-1.4f, 0.0f, -1.5f}, {0.0f, 0.0f, -1.5f},  {1.4f, 0.0f, -1.5f},
                                {-0.7f, 0.0f, -0.5f}, {0.7f, 0.0f, -0.5f},  {-2.1f, 0.0f, -0.5f},
                                {2.1f, 0.0f, -0.5f},  {-2.8f, 0.0f, -1.5f}, {2.8f, 0.0f, -1.5f}};
    for (int i = 0; i < 9; ++i)
    {
        add("spot", spots[i], "idle");
        add("platform/env1", spots[i], "idle");
        soldiers.push_back(
            &add("soldier/" + std::to_string(i * 3 + 2), spots[i], i >= 3 && i < 5 ? "crawlshoot" : "shoot"));
    }
    const char* kinds[16] = {"stand",  "bottle", "man",   "round",       "gas",    "drone",  "tank", "explosive",
                             "bottle", "bottle", "round", "standingman", "animal", "moving", "can",  "tournament"};
    for (int i = 0; i < 16; ++i)
    {
        const float x = -4.5f + 0.6f * static_cast<float>(i);
        add(std::string("target/") + kinds[i], {x, i == 5 ? 3.5f : 0.0f, 7.0f + 0.5f * static_cast<float>(i % 8)},
            i % 5 == 0 ? "spawn" : "idle");
    }
    add("box/gift", {3.5f, 0.0f, -1.0f}, "idle");
    for (int i = 0; i < 3; ++i)
    {
        add("projectile/bullet", {-1.0f + static_cast<float>(i), 0.7f, 3.0f + static_cast<float>(i)}, "idle");
        add("fx/muzzle", {-1.4f + 1.4f * static_cast<float>(i), 0.7f, -1.0f}, "idle");
        add("fx/impact", {-2.0f + 2.0f * static_cast<float>(i), 0.9f, 9.0f}, "idle");
    }
    return soldiers;
}

void BM_RangeDrawFullRange(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const SDL_Rect viewport{0, 0, 540 * scale, 432 * scale};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, viewport.w, viewport.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        eng::Engine engine;
        std::vector<eng::ModelRenderer*> soldiers = BuildRange(engine);
        eng::RangeRenderer range;
        for (int warm = 0; warm < 30; ++warm)
        {
            range.Draw(renderer, engine, viewport);
        }
        const std::size_t heapBefore = mallinfo2().uordblks;
        float t = 0.0f;
        for (auto _ : state)
        {
            // Shots every half second, so recoil, flashes and rising targets are all in play.
            t += 1.0f / 60.0f;
            for (eng::ModelRenderer* soldier : soldiers)
            {
                soldier->poseTime = t - 0.5f * static_cast<float>(static_cast<int>(t / 0.5f));
            }
            range.Draw(renderer, engine, viewport);
            SDL_RenderFlush(renderer);
        }
        state.counters["triangles"] = static_cast<double>(range.TrianglesDrawn());
        state.counters["models"] = static_cast<double>(range.ModelsDrawn());
        state.counters["heap_growth_bytes"] =
            static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heapBefore);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_RangeDrawFullRange)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RangeBuildEveryModel(benchmark::State& state)
{
    std::vector<std::string> ids;
    for (int level = 1; level <= eng::Models::SOLDIER_LEVELS; ++level)
    {
        ids.push_back("soldier/" + std::to_string(level));
    }
    for (const char* id : {"target/round",      "target/bottle",     "target/stand", "target/man", "target/standingman",
                           "target/animal",     "target/drone",      "target/tank",  "target/gas", "target/explosive",
                           "target/moving",     "target/tournament", "target/can",   "floor/env1", "floor/env2",
                           "platform/env1",     "platform/env2",     "spot",         "box/gift",   "box/free",
                           "projectile/bullet", "fx/muzzle",         "fx/impact"})
    {
        ids.push_back(id);
    }
    std::size_t triangles = 0;
    for (auto _ : state)
    {
        eng::Models models;
        triangles = 0;
        for (const std::string& id : ids)
        {
            triangles += models.Get(id).triangles.size();
        }
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["models"] = static_cast<double>(ids.size());
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_RangeBuildEveryModel)->Unit(benchmark::kMicrosecond);

// Every target effect of the scene, by the names the targets give them.
void FindEffects(eng::Node& node, std::vector<eng::ParticleSystem*>& out)
{
    for (const auto& child : node.Children())
    {
        if (child->name == "Leak" || child->name == "Burst" || child->name == "Blast")
        {
            if (auto* system = child->GetComponent<eng::ParticleSystem>())
            {
                out.push_back(system);
            }
        }
        FindEffects(*child, out);
    }
}

// The boost embers of every spot on (as a fire-rate boost turns them on), and each target effect
// played again as soon as it has played out.
void KeepEffectsPlaying(const std::vector<eng::ParticleSystem*>& effects)
{
    for (game::SoldierSpot* spot : game::SoldierStand::Get().soldierSpots)
    {
        if (eng::ParticleSystem* boost = spot->particleSoldierBoost; boost != nullptr && !boost->IsEmitting())
        {
            boost->main.loop = true;
            boost->GetNode().SetActive(true);
            boost->Play();
        }
    }
    for (eng::ParticleSystem* effect : effects)
    {
        if (effect->IsStopped())
        {
            effect->GetNode().SetActive(true);
            effect->Play();
        }
    }
}

double Percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty())
    {
        return 0.0;
    }
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
    return samples[at];
}

void BM_RangeDrawGameAtFullLoad(benchmark::State& state)
{
    const bool effects = state.range(0) != 0;
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("rangemerge-bench-rangedraw-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(dataDir);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    const SDL_Rect viewport{0, 0, 540, 960};
    {
        auto scene = benchscene::FullRange(dataDir, 9, 5.0);
        eng::Engine& engine = scene->engine;
        engine.SetScreenSize({540.0f, 960.0f});
        std::vector<eng::ParticleSystem*> targetEffects;
        FindEffects(engine.Root(), targetEffects);
        eng::RangeRenderer range;
        auto frame = [&]
        {
            if (effects)
            {
                KeepEffectsPlaying(targetEffects);
            }
            engine.RunFrames(1);
        };
        for (int warm = 0; warm < 180; ++warm)
        {
            frame();
            range.Draw(renderer, engine, viewport);
        }
        std::vector<double> millis;
        millis.reserve(1 << 16);
        long drawAllocations = 0;
        std::size_t particles = 0;
        std::size_t triangles = 0;
        const std::size_t heapBefore = mallinfo2().uordblks;
        for (auto _ : state)
        {
            frame();
            benchalloc::allocations = 0;
            benchalloc::counting = true;
            const auto start = std::chrono::steady_clock::now();
            range.Draw(renderer, engine, viewport);
            SDL_RenderFlush(renderer);
            const auto end = std::chrono::steady_clock::now();
            benchalloc::counting = false;
            drawAllocations += benchalloc::allocations;
            const double seconds = std::chrono::duration<double>(end - start).count();
            state.SetIterationTime(seconds);
            millis.push_back(seconds * 1000.0);
            particles += range.ParticlesDrawn();
            triangles += range.TrianglesDrawn();
        }
        // The game's own heap moves with the simulation; what the draw keeps is the renderer's.
        state.counters["heap_growth_bytes"] =
            static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heapBefore);
        const auto frames = static_cast<double>(std::max<std::size_t>(millis.size(), 1));
        state.counters["p50_ms"] = Percentile(millis, 0.5);
        state.counters["p99_ms"] = Percentile(millis, 0.99);
        state.counters["particles"] = static_cast<double>(particles) / frames;
        state.counters["triangles"] = static_cast<double>(triangles) / frames;
        state.counters["draw_allocs_per_frame"] = static_cast<double>(drawAllocations) / frames;
        state.counters["target_effects"] = static_cast<double>(targetEffects.size());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_RangeDrawGameAtFullLoad)
    ->ArgName("effects")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
