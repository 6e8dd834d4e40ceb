#pragma once
// The frame loop and everything it owns. One frame runs, in this order:
//   input events delivered → main-thread dispatcher drained → components' Start and Update →
//   routines → tweens → fixed physics steps due this frame → end-of-frame waits → deferred
//   destruction.
// Headless runs call Advance() with a fixed step; the window calls Frame() with the real frame
// time, clamped.

#include "platform/Dispatcher.h"
#include "platform/Event.h"
#include "platform/LocalClock.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/TweenEngine.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerInput.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng
{

struct EngineConfig
{
    std::uint64_t seed = 1;
    float frameStep = 1.0f / 60.0f; // headless frame length, seconds
    float maxFrameTime = 0.1f;      // a longer real frame is clamped to this
    Vec2 screenSize = {1080.0f, 1920.0f};
    std::shared_ptr<LocalClock> clock; // none: the system clock
};

class Engine
{
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time time;
    Random random;
    Dispatcher dispatcher;
    RoutineScheduler routines{time};
    TweenEngine tweens;

    Node& Root() { return *root; }
    LocalClock& Clock() { return *clock; }
    Vec2 ScreenSize() const { return screenSize; }
    void SetScreenSize(Vec2 size) { screenSize = size; }
    float FrameStep() const { return config.frameStep; }
    float MaxFrameTime() const { return config.maxFrameTime; }

    // One frame of `unscaledSeconds` real time (clamped to maxFrameTime).
    void Frame(float unscaledSeconds);
    // Runs as many whole fixed frames as fit in `seconds`, carrying the remainder to the next call.
    std::uint64_t Advance(double seconds);
    void RunFrames(std::uint64_t frames);

    // Application life cycle, raised by the platform (window, headless runner, tests).
    Event<bool> onApplicationFocus; // true: focus regained
    Event<bool> onApplicationPause; // true: sent to the background
    Event<> onApplicationQuit;
    void SetFocus(bool focused) { onApplicationFocus.Raise(focused); }
    void Quit();
    bool QuitRequested() const { return quitRequested; }

    // Hooks for engine systems that keep per-node state (tweens, physics, input).
    Event<Node*> onNodeDestroyed;
    // Input delivery and physics stepping, installed by those systems; run in frame order.
    std::vector<std::function<void()>> inputPhase;
    std::vector<std::function<void(float)>> fixedPhase;

    // Keyboard and pointer input; both add themselves to inputPhase, keys first.
    Input input{*this};
    PointerInput pointer{*this};
    // Colliders, bodies and ray casts; steps in fixedPhase.
    Physics physics{*this};

    // Destroys a node now instead of at the end of the frame (setup and teardown only).
    void DestroyImmediate(Node& node);

private:
    friend class Node;
    friend class Component;
    void Register(Component& c);
    void Unregister(Component& c);
    void RunStarts();
    void RunUpdates();
    void RunFixedSteps();
    void FlushDestroyed();

    EngineConfig config;
    std::shared_ptr<LocalClock> clock;
    Vec2 screenSize;
    std::unique_ptr<Node> root;
    Subscription tweenCleanup;
    std::vector<Component*> updatables;
    std::vector<Component*> pendingStart;
    std::vector<Component*> startBatch;
    std::vector<Node*> pendingDestroy;
    std::vector<Component*> pendingComponentDestroy;
    // What FlushDestroyed is working through; swapped with the pending lists so neither loses its
    // buffer and a frame that destroys something allocates nothing.
    std::vector<Node*> destroyingNodes;
    std::vector<Component*> destroyingComponents;
    double advanceRemainder = 0.0;
    double fixedAccumulator = 0.0;
    bool updatablesDirty = false;
    bool quitRequested = false;
    bool tearingDown = false;
};

} // namespace eng
