#pragma once
// The interface's event system: one per Engine (engine.pointer). The platform queues raw pointer
// events (touches or a mouse, in screen pixels with the origin at the bottom-left); the engine's
// input phase, at the start of each frame, lays out dirty layout groups and then delivers the
// queued events in order:
//   down  → ray cast, enter/exit, pointer down, potential drag;
//   move  → enter/exit (also while dragging); past the drag threshold begin drag, then drag;
//   up    → pointer up; a click when released over the pressed element without a drag, else a
//           drop on the element under the pointer and end drag;
//   leave → the pointer is gone (touch cancelled, mouse left the window): a held press ends
//           with pointer up and end drag but without click or drop, then every element is exited.
// Queue only from the main thread; other threads go through the Dispatcher.

#include "platform/Event.h"
#include "platform/ui/PointerEventData.h"

#include <cstdint>
#include <map>
#include <vector>

namespace eng
{

class Canvas;
class Component;
class Engine;
class ILayoutController;
class Node;

class PointerInput
{
public:
    explicit PointerInput(Engine& engine);
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // Distance in screen pixels a press must travel before it becomes a drag.
    float dragThreshold = 10.0f;

    enum class Kind
    {
        Down,
        Move,
        Up,
        Leave,
    };
    void QueueDown(int pointerId, Vec2 screen) { Queue(Kind::Down, pointerId, screen); }
    void QueueMove(int pointerId, Vec2 screen) { Queue(Kind::Move, pointerId, screen); }
    void QueueUp(int pointerId, Vec2 screen) { Queue(Kind::Up, pointerId, screen); }
    void QueueLeave(int pointerId) { Queue(Kind::Leave, pointerId, {}); }
    // Every pointer known when the queue is delivered leaves (focus lost, app paused).
    void QueueLeaveAll() { Queue(Kind::Leave, ALL_POINTERS, {}); }
    // Raised for every event as it is queued (kind, pointer, screen point), whoever queues it: a
    // recorder of real play listens here.
    Event<Kind, int, Vec2> onQueued;
    // Test and tool helpers: a tap, and a press-drag-release in `steps` moves; like all queued
    // events they are delivered in the next frame's input phase.
    void QueueTap(Vec2 screen, int pointerId = 0);
    void QueueDrag(Vec2 from, Vec2 to, int steps = 4, int pointerId = 0);

    // The live canvases that draw on their own (roots and nested ones that override sorting),
    // back to front: the order a renderer draws them in.
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    void CanvasesInDrawOrder(std::vector<Canvas*>& out) const;
    // Every interface element under a screen point, topmost first (see UiRaycaster.h).
    std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
    // The current state of a pointer, or null when it is not known.
    const PointerEventData* Pointer(int pointerId) const;
    bool AnyPressed() const;

    // Delivers the queued events now (after UpdateLayouts); the engine calls this in its input phase.
    void Process();
    // Lays out every layout group and size fitter whose inputs changed. Besides the input phase,
    // the renderer calls this right before drawing, so changes made during the frame show at once.
    void UpdateLayouts();

    // Bookkeeping of the live canvases and layout components (called by them).
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    void RegisterLayout(ILayoutController& layout);
    void UnregisterLayout(ILayoutController& layout);

private:
    void Queue(Kind kind, int pointerId, Vec2 screen)
    {
        queue.push_back({kind, pointerId, screen});
        onQueued.Raise(kind, pointerId, screen);
    }
    static constexpr int ALL_POINTERS = -2147483647 - 1;
    struct Queued
    {
        Kind kind;
        int pointerId;
        Vec2 screen;
    };

    void Down(PointerEventData& data, Vec2 screen);
    void Move(PointerEventData& data, Vec2 screen);
    void Up(PointerEventData& data, Vec2 screen, bool cancelled = false);
    void Leave(int pointerId);
    void UpdatePosition(PointerEventData& data, Vec2 screen);
    void EnterAndExit(PointerEventData& data, Node* target);
    void Drag(PointerEventData& data);
    void Forget(Node* node);

    Engine& engine;
    std::vector<Queued> queue;
    std::map<int, PointerEventData> pointers;
    std::vector<Canvas*> canvases;
    std::vector<ILayoutController*> layouts;
    // The layouts in the order they run (parents first), kept until a layout joins or leaves or a
    // node changes parent. `live` is cleared for one that leaves while the pass runs.
    struct LayoutEntry
    {
        int depth = 0;
        int priority = 0;
        std::size_t joined = 0; // position in `layouts`, which keeps equal keys in joining order
        ILayoutController* layout = nullptr;
        bool live = true;
    };
    std::vector<LayoutEntry> layoutOrder;
    std::uint64_t layoutHierarchyStamp = 0;
    bool layoutsChanged = true;
    Subscription destroyedSubscription;
};

} // namespace eng
