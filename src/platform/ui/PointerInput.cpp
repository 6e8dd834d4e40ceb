/*
 * Turns queued pointer events into calls on the handler components of interface nodes. Each pass
 * first updates the layouts, then takes the queue and runs its events in order against one stored
 * state per pointer id. Down, move and up ray cast the new point, update which nodes are hovered
 * and then run the press and drag steps; those steps share the pointer's state, so their order
 * decides what handlers see. Destroyed nodes are wiped from that state through a subscription.
 * Layout controllers are kept in a sorted list that is refilled when the set or the hierarchy
 * changes.
 */
#include "platform/ui/PointerInput.h"

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/UiRaycaster.h"

#include <algorithm>
#include <utility>

namespace eng
{

namespace
{

// Collects into a list of its own, so the calls that follow don't walk the node's component list
// while a handler changes it.
template <typename H> std::vector<std::pair<Component*, H*>> HandlersOn(const Node& node)
{
    std::vector<std::pair<Component*, H*>> out;
    for (const auto& c : node.Components())
    {
        if (auto* h = Node::CastComponent<H>(c.get()); h != nullptr && c->IsActiveAndEnabled())
        {
            out.emplace_back(c.get(), h);
        }
    }
    return out;
}

// Calls `call` on every live handler H of `node`. A handler may disable or destroy the others.
template <typename H, typename F> bool Execute(Node* node, F&& call)
{
    if (node == nullptr)
    {
        return false;
    }
    auto handlers = HandlersOn<H>(*node);
    for (auto& [component, handler] : handlers)
    {
        // Checked again because an earlier handler in the same list may have disabled this one.
        if (component->IsActiveAndEnabled())
        {
            call(*handler);
        }
    }
    // Reports whether handlers were found, even if some were skipped in the loop.
    return !handlers.empty();
}

// The node itself or its nearest ancestor with a live handler H.
template <typename H> Node* GetEventHandler(Node* node)
{
    for (Node* n = node; n != nullptr; n = n->Parent())
    {
        if (!HandlersOn<H>(*n).empty())
        {
            return n;
        }
    }
    return nullptr;
}

// Only the nearest node with a handler is called; the event doesn't travel further up. Returns
// that node, or null when no ancestor handles it.
template <typename H, typename F> Node* ExecuteHierarchy(Node* start, F&& call)
{
    Node* target = GetEventHandler<H>(start);
    Execute<H>(target, std::forward<F>(call));
    return target;
}

// Walks up from `a`, so the first match is the deepest shared node. A node counts as its own
// ancestor: for a parent and its child the result is the parent. Separate trees give null.
Node* CommonRoot(Node* a, Node* b)
{
    for (Node* x = a; x != nullptr; x = x->Parent())
    {
        for (Node* y = b; y != nullptr; y = y->Parent())
        {
            if (x == y)
            {
                return x;
            }
        }
    }
    return nullptr;
}

int Depth(const Node& node)
{
    int depth = 0;
    for (const Node* n = node.Parent(); n != nullptr; n = n->Parent())
    {
        ++depth;
    }
    return depth;
}

} // namespace

PointerInput::PointerInput(Engine& owner)
    : engine(owner), destroyedSubscription(owner.onNodeDestroyed.Subscribe([this](Node* node) { Forget(node); }))
{
    // This callback and the subscription above both capture `this`, so the object has to stay at
    // one address.
    engine.inputPhase.push_back([this] { Process(); });
}

void PointerInput::QueueTap(Vec2 screen, int pointerId)
{
    QueueDown(pointerId, screen);
    QueueUp(pointerId, screen);
}

// At least one move is queued. From (0, 0) to (40, 0) in 4 steps the moves land at x = 10, 20, 30
// and 40; with the default threshold of 10 the first one already starts the drag.
void PointerInput::QueueDrag(Vec2 from, Vec2 to, int steps, int pointerId)
{
    QueueDown(pointerId, from);
    int count = steps < 1 ? 1 : steps;
    for (int i = 1; i <= count; ++i)
    {
        QueueMove(pointerId, Lerp(from, to, static_cast<float>(i) / static_cast<float>(count)));
    }
    QueueUp(pointerId, to);
}

std::vector<Canvas*> PointerInput::CanvasesInDrawOrder() const
{
    return UiRaycaster::SortCanvases(canvases);
}

void PointerInput::CanvasesInDrawOrder(std::vector<Canvas*>& out) const
{
    UiRaycaster::SortCanvases(canvases, out);
}

std::vector<RaycastResult> PointerInput::RaycastAll(Vec2 screen) const
{
    std::vector<RaycastResult> hits;
    UiRaycaster::RaycastAll(canvases, screen, hits);
    return hits;
}

// The address stays good while other pointers come and go, since a std::map doesn't move its
// entries, but it ends when this pointer leaves.
const PointerEventData* PointerInput::Pointer(int pointerId) const
{
    auto it = pointers.find(pointerId);
    return it != pointers.end() ? &it->second : nullptr;
}

bool PointerInput::AnyPressed() const
{
    return std::any_of(pointers.begin(), pointers.end(), [](const auto& p) { return p.second.pressed; });
}

void PointerInput::Process()
{
    // Runs before the ray casts, so they test the rectangles of this frame.
    UpdateLayouts();
    std::vector<Queued> batch;
    // Events queued by a handler land in the emptied queue and wait for the next call, so this
    // loop ends and its list isn't changed under it.
    batch.swap(queue);
    for (const Queued& q : batch)
    {
        // Handled before the state look-up, which would otherwise create an entry for an unknown
        // pointer.
        if (q.kind == Kind::Leave)
        {
            Leave(q.pointerId);
            continue;
        }
        auto [it, isNew] = pointers.try_emplace(q.pointerId);
        PointerEventData& data = it->second;
        if (isNew)
        {
            data.pointerId = q.pointerId;
            // Starts at the event's own point, so a new pointer's first delta is zero instead of a
            // jump from the origin.
            data.position = q.screen;
        }
        switch (q.kind)
        {
        case Kind::Down:
            Down(data, q.screen);
            break;
        case Kind::Move:
            Move(data, q.screen);
            break;
        case Kind::Up:
            Up(data, q.screen);
            break;
        case Kind::Leave:
            break;
        }
    }
}

void PointerInput::UpdatePosition(PointerEventData& data, Vec2 screen)
{
    data.delta = screen - data.position;
    data.position = screen;
    std::vector<RaycastResult> hits = RaycastAll(screen);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    if (!hits.empty())
    {
        return;
    }
    // A miss still records where the pointer is; `node` stays null, so IsValid() is false.
    data.pointerCurrentRaycast.screenPosition = screen;
}

void PointerInput::Down(PointerEventData& data, Vec2 screen)
{
    if (data.pressed)
    {
        // Passing the current position skips the extra move in Up. The old press ends as a normal
        // release, so it can still click.
        Up(data, data.position); // a lost release: finish the old press first
    }
    UpdatePosition(data, screen);
    Node* hit = data.pointerCurrentRaycast.node;
    EnterAndExit(data, hit);

    data.pressed = true;
    data.dragging = false;
    data.eligibleForClick = true;
    // UpdatePosition left the travel since the last event here; a press starts with none.
    data.delta = {};
    data.pressPosition = screen;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.rawPointerPress = hit;
    // Set before the down handlers run, so that they can cancel the drag by clearing it.
    data.pointerDrag = GetEventHandler<IDragHandler>(hit);

    Node* pressTarget =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An element that only handles clicks still becomes the press target when no ancestor takes
    // the pointer down, so it can be clicked later.
    data.pointerPress = pressTarget != nullptr ? pressTarget : GetEventHandler<IPointerClickHandler>(hit);
    Execute<IInitializePotentialDragHandler>(data.pointerDrag, [&data](IInitializePotentialDragHandler& h)
                                             { h.OnInitializePotentialDrag(data); });
}

void PointerInput::Move(PointerEventData& data, Vec2 screen)
{
    UpdatePosition(data, screen);
    // Hover is brought up to date before the drag handlers run, so they see the element now under
    // the pointer.
    EnterAndExit(data, data.pointerCurrentRaycast.node);
    if (data.pressed)
    {
        Drag(data);
    }
}

void PointerInput::Drag(PointerEventData& data)
{
    // Without a drag target the press never becomes a drag and stays eligible for a click however
    // far it travels.
    if (data.pointerDrag == nullptr)
    {
        return;
    }
    // Measured from the press point, not step by step, so slow movement adds up. Once the drag
    // starts, returning to the press point doesn't bring the click back.
    if (!data.dragging && (data.position - data.pressPosition).Length() >= dragThreshold)
    {
        data.dragging = true;
        data.eligibleForClick = false;
        Execute<IBeginDragHandler>(data.pointerDrag, [&data](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    // The target is tested again because the begin-drag handler may have cleared it.
    if (!data.dragging || data.pointerDrag == nullptr)
    {
        return;
    }
    if (data.pointerPress != nullptr && data.pointerPress != data.pointerDrag)
    {
        // The drag belongs to someone else (a scroll view under a button): release the press.
        Execute<IPointerUpHandler>(data.pointerPress, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Cleared so that the release doesn't send a second pointer up to the same element.
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(data.pointerDrag, [&data](IDragHandler& h) { h.OnDrag(data); });
}

// A release without a press only moves the pointer. With `cancelled` set, pointer up and end drag
// are still sent.
void PointerInput::Up(PointerEventData& data, Vec2 screen, bool cancelled)
{
    if (!data.pressed)
    {
        Move(data, screen);
        return;
    }
    // A release at the last known point adds no drag step of its own.
    if (screen != data.position)
    {
        Move(data, screen); // the release point counts for hover and the last drag step
    }
    Node* over = data.pointerCurrentRaycast.node;
    Execute<IPointerUpHandler>(data.pointerPress, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Looked up from the release point, so pressing one child of a button and releasing over
    // another still finds the same button. The click needs this node to be the press target
    // itself.
    Node* clickTarget = GetEventHandler<IPointerClickHandler>(over);
    if (cancelled)
    {
        // A cancelled touch is not the player's choice: no tap, no drop.
    }
    else if (data.pointerPress != nullptr && data.pointerPress == clickTarget && data.eligibleForClick &&
             !data.dragging)
    {
        Execute<IPointerClickHandler>(clickTarget, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    else if (data.dragging)
    {
        // The drop comes before end drag, so the target is told while the drag state is still set.
        ExecuteHierarchy<IDropHandler>(over, [&data](IDropHandler& h) { h.OnDrop(data); });
    }
    if (data.dragging && data.pointerDrag != nullptr)
    {
        Execute<IEndDragHandler>(data.pointerDrag, [&data](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // Reset last, because the handlers above read these fields.
    data.pressed = false;
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
}

void PointerInput::Leave(int pointerId)
{
    if (pointerId == ALL_POINTERS)
    {
        // The ids are copied first, since each Leave erases from the map being walked.
        std::vector<int> ids;
        for (const auto& entry : pointers)
        {
            ids.push_back(entry.first);
        }
        for (int id : ids)
        {
            Leave(id);
        }
        return;
    }
    auto it = pointers.find(pointerId);
    if (it == pointers.end())
    {
        return;
    }
    if (it->second.pressed)
    {
        Up(it->second, it->second.position, true);
    }
    // A null target has no common ancestor, so the whole chain up to the root is exited.
    EnterAndExit(it->second, nullptr);
    pointers.erase(pointerId);
}

// Moving from C (under B, under A) to D (under A) exits C and B, then enters D; A gets neither
// call. `hovered` goes from C, B, A to A and ends as D, A.
void PointerInput::EnterAndExit(PointerEventData& data, Node* target)
{
    if (data.pointerEnter == target)
    {
        return;
    }
    Node* common = target != nullptr && data.pointerEnter != nullptr ? CommonRoot(data.pointerEnter, target) : nullptr;
    // Leave every element that does not also contain the new target, innermost first.
    for (Node* n = data.pointerEnter; n != nullptr && n != common; n = n->Parent())
    {
        Execute<IPointerExitHandler>(n, [&data](IPointerExitHandler& h) { h.OnPointerExit(data); });
        std::erase(data.hovered, n);
    }
    data.pointerEnter = target;
    std::vector<Node*> entered;
    for (Node* n = target; n != nullptr && n != common; n = n->Parent())
    {
        entered.push_back(n);
    }
    // The new nodes go in front to keep the list innermost first, and before the calls below, so
    // the first enter handler already sees the full list.
    data.hovered.insert(data.hovered.begin(), entered.begin(), entered.end());
    for (Node* n : entered)
    {
        Execute<IPointerEnterHandler>(n, [&data](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

// Runs over every pointer, because several can hold the same node. A ray cast result is reset as a
// whole, so its graphic and canvas go with the node.
void PointerInput::Forget(Node* node)
{
    for (auto& [id, data] : pointers)
    {
        for (Node** slot : {&data.pointerEnter, &data.pointerPress, &data.rawPointerPress, &data.pointerDrag})
        {
            if (*slot == node)
            {
                *slot = nullptr;
            }
        }
        if (data.pointerCurrentRaycast.node == node)
        {
            data.pointerCurrentRaycast = {};
        }
        if (data.pointerPressRaycast.node == node)
        {
            data.pointerPressRaycast = {};
        }
        std::erase(data.hovered, node);
    }
}

void PointerInput::RegisterCanvas(Canvas& canvas)
{
    // A second registration is ignored, so a canvas is listed once and one erase removes it.
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end())
    {
        canvases.push_back(&canvas);
    }
}

void PointerInput::UnregisterCanvas(Canvas& canvas)
{
    std::erase(canvases, &canvas);
}

// Appends at the end; the position in `layouts` later breaks ties between controllers of equal
// depth and priority.
void PointerInput::RegisterLayout(ILayoutController& layout)
{
    if (std::find(layouts.begin(), layouts.end(), &layout) == layouts.end())
    {
        layouts.push_back(&layout);
        layoutsChanged = true;
        for (LayoutEntry& entry : layoutOrder)
        {
            if (entry.layout == &layout)
            {
                entry.live = true; // left and came back while the pass runs
            }
        }
    }
}

void PointerInput::UnregisterLayout(ILayoutController& layout)
{
    if (std::erase(layouts, &layout) == 0)
    {
        return;
    }
    layoutsChanged = true;
    for (LayoutEntry& entry : layoutOrder)
    {
        if (entry.layout == &layout)
        {
            // The entry is marked, not erased, so the indices of the running pass stay put and the
            // departed controller is skipped.
            entry.live = false; // a controller may disable another while laying out
        }
    }
}

void PointerInput::UpdateLayouts()
{
    // Parents first, so a group sizes its children before their own groups place grandchildren.
    const std::uint64_t hierarchy = Node::HierarchyStamp();
    // The stamp catches nodes that moved to another depth without any controller joining or
    // leaving.
    if (layoutsChanged || hierarchy != layoutHierarchyStamp)
    {
        layoutsChanged = false;
        layoutHierarchyStamp = hierarchy;
        layoutOrder.clear();
        for (std::size_t i = 0; i < layouts.size(); ++i)
        {
            layoutOrder.push_back({Depth(layouts[i]->LayoutNode()), layouts[i]->LayoutPriority(), i, layouts[i], true});
        }
        // Shallower nodes come first, then lower priority values, then earlier joiners. `joined`
        // differs for each entry, so the order is fixed even though std::sort doesn't keep equal
        // elements in place.
        std::sort(layoutOrder.begin(), layoutOrder.end(),
                  [](const LayoutEntry& a, const LayoutEntry& b)
                  {
                      if (a.depth != b.depth)
                      {
                          return a.depth < b.depth;
                      }
                      return a.priority != b.priority ? a.priority < b.priority : a.joined < b.joined;
                  });
    }
    // Indices, not iterators: a layout joining while the pass runs sorts the list afresh next frame.
    const std::size_t count = layoutOrder.size();
    // `count` is taken once, and the second bound covers a list that became shorter, as when a
    // controller calls UpdateLayouts itself and the list is refilled.
    for (std::size_t i = 0; i < count && i < layoutOrder.size(); ++i)
    {
        if (layoutOrder[i].live)
        {
            layoutOrder[i].layout->RebuildIfDirty();
        }
    }
}

} // namespace eng
