/*
 * Drives the scene through frames by calling the subsystems in a fixed order, and owns the root
 * node. Components enter the update list through Register, and RunStarts and RunUpdates work
 * through those waiting. Because callbacks can add or remove objects in mid-loop, lists are
 * swapped out or have slots nulled, and are compacted once the loop is over. Destruction queued
 * during a frame is carried out by FlushDestroyed at its end.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cmath>

namespace eng
{

Engine::Engine(EngineConfig cfg)
    : random(cfg.seed), config(cfg), clock(cfg.clock ? cfg.clock : std::make_shared<SystemClock>()),
      screenSize(cfg.screenSize), root(std::make_unique<Node>(*this, "Scene"))
{
    // A destroyed node's tweens must never write to it again.
    tweenCleanup = onNodeDestroyed.Subscribe([this](Node* node) { tweens.OnNodeDestroyed(node); });
}

Engine::~Engine()
{
    // Set first so that Unregister returns at once and leaves the lists alone while the tree is
    // taken down.
    tearingDown = true;
    tweens.Clear(); // no tween callback runs into a half-destroyed scene
    root->NotifyDestroy();
    root.reset();
}

void Engine::Register(Component& c)
{
    if (c.wantsUpdate)
    {
        updatables.push_back(&c);
    }
}

void Engine::Unregister(Component& c)
{
    if (tearingDown)
    {
        return;
    }
    if (c.wantsUpdate)
    {
        // The slot is nulled, not erased, since RunUpdates may be walking this list by index; it
        // erases the nulls after its loop.
        auto it = std::find(updatables.begin(), updatables.end(), &c);
        if (it != updatables.end())
        {
            *it = nullptr;
            updatablesDirty = true;
        }
    }
    std::replace(pendingStart.begin(), pendingStart.end(), &c, static_cast<Component*>(nullptr));
    std::replace(startBatch.begin(), startBatch.end(), &c, static_cast<Component*>(nullptr));
}

void Engine::Quit()
{
    if (quitRequested)
    {
        return;
    }
    // Set before raising, so a handler that calls Quit again returns early and the event is raised
    // once.
    quitRequested = true;
    onApplicationQuit.Raise();
}

void Engine::RunStarts()
{
    // Components enabled during these Starts wait for the next frame. The batch keeps its storage
    // between frames, so starting components allocates nothing once warm.
    startBatch.clear();
    startBatch.swap(pendingStart);
    for (Component* c : startBatch)
    {
        if (c == nullptr || c->started)
        {
            continue;
        }
        if (!c->IsActiveAndEnabled())
        {
            continue; // comes back through Activate when it is enabled again
        }
        c->started = true;
        c->Start();
    }
}

void Engine::RunUpdates()
{
    // Components registered during the loop land past this count and wait for the next frame.
    // Indexing also survives the reallocation that their push_back may cause.
    const std::size_t count = updatables.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Component* c = updatables[i];
        // IsActiveAndEnabled, spelled out here so the loop makes no call for it.
        if (c != nullptr && c->started && c->enabled && !c->destroyed && c->attachedNode->activeInHierarchy)
        {
            c->Update();
        }
    }
    if (updatablesDirty)
    {
        std::erase(updatables, nullptr);
        updatablesDirty = false;
    }
}

void Engine::RunFixedSteps()
{
    if (fixedPhase.empty())
    {
        return;
    }
    fixedAccumulator += time.deltaTime;
    // A catch-up cap keeps one long frame from running physics without end.
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the sum a hair short. With a 0.02
    // step, 0.05 accumulated runs two steps and keeps 0.01.
    while (fixedAccumulator + 1e-9 >= time.fixedDeltaTime && steps < 8)
    {
        fixedAccumulator -= time.fixedDeltaTime;
        ++steps;
        for (auto& step : fixedPhase)
        {
            step(time.fixedDeltaTime);
        }
    }
    if (steps == 8)
    {
        fixedAccumulator = 0.0;
    }
}

void Engine::FlushDestroyed()
{
    // Loops until both lists stay empty, so destruction queued while a batch is processed finishes
    // in the same call.
    while (!pendingDestroy.empty() || !pendingComponentDestroy.empty())
    {
        std::vector<Node*>& nodes = destroyingNodes;
        nodes.clear();
        nodes.swap(pendingDestroy);
        for (Node* n : nodes)
        {
            n->NotifyDestroy();
        }
        for (Node* n : nodes)
        {
            Node* parent = n->parent;
            auto& siblings = parent->children;
            auto it = std::find_if(siblings.begin(), siblings.end(), [n](const auto& p) { return p.get() == n; });
            if (it != siblings.end())
            {
                siblings.erase(it);
            }
        }
        nodes.clear();
        std::vector<Component*>& comps = destroyingComponents;
        comps.clear();
        comps.swap(pendingComponentDestroy);
        for (Component* c : comps)
        {
            auto& list = c->attachedNode->components;
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end())
            {
                list.erase(it);
            }
        }
        comps.clear();
    }
}

void Engine::DestroyImmediate(Node& node)
{
    if (node.parent == nullptr)
    {
        return;
    }
    // Taken out of the queue so FlushDestroyed does not meet a pointer to a freed node.
    std::erase(pendingDestroy, &node);
    node.NotifyDestroy();
    auto& siblings = node.parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&node](const auto& p) { return p.get() == &node; });
    siblings.erase(it);
}

void Engine::Frame(float unscaledSeconds)
{
    // With the default cap a 0.25 s frame counts as 0.1 s, and unscaledTime advances by the
    // clamped value too. A negative length becomes 0.
    float real = std::clamp(unscaledSeconds, 0.0f, config.maxFrameTime);
    time.unscaledDeltaTime = real;
    time.deltaTime = real * time.timeScale;
    time.unscaledTime += real;
    time.time += time.deltaTime;
    ++time.frameCount;
    clock->OnFrame(real);

    for (auto& deliver : inputPhase)
    {
        deliver();
    }
    dispatcher.Drain();
    RunStarts();
    RunUpdates();
    routines.Update();
    tweens.Update(time.deltaTime, time.unscaledDeltaTime);
    RunFixedSteps();
    routines.EndOfFrame();
    FlushDestroyed();
}

std::uint64_t Engine::Advance(double seconds)
{
    double total = advanceRemainder + seconds;
    // The 1e-3 of a frame absorbs rounding: 0.05 s over the float 1/60 gives just under 3, which
    // floor alone would turn into 2. The remainder then comes out slightly below 0 and is raised
    // to 0.
    auto frames = static_cast<std::uint64_t>(std::floor(total / config.frameStep + 1e-3));
    advanceRemainder = std::max(0.0, total - static_cast<double>(frames) * config.frameStep);
    RunFrames(frames);
    return frames;
}

void Engine::RunFrames(std::uint64_t frames)
{
    for (std::uint64_t i = 0; i < frames && !quitRequested; ++i)
    {
        Frame(config.frameStep);
    }
}

} // namespace eng
