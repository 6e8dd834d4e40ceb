/*
 * Finds the graphics under a screen point by walking each canvas's node tree in draw order and
 * then reversing what it collected. RaycastAll sorts the canvases back to front, goes through them
 * from the end, and gives each its own Walk, which carries the canvas-space point, the running
 * depth and the hit list through the recursive Visit. The rectangle, transform and blocked flag
 * are passed down by value or const reference instead, so one branch cannot affect its siblings.
 */
#include "platform/ui/UiRaycaster.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace eng
{

namespace
{

struct Walk
{
    Canvas* canvas;
    Vec2 screen;
    Vec2 point; // in canvas units
    int depth = 0;
    std::vector<RaycastResult>* out;
};

// Takes the point back into the node's local space, where the rectangle is axis-aligned, so
// rotated and scaled elements are tested exactly. A node scaled to 0 has no inverse and is never
// hit.
bool Contains(const Rect& rect, const Affine2& toCanvas, Vec2 canvasPoint)
{
    Affine2 inverse;
    return toCanvas.Invert(inverse) && rect.Contains(inverse.Apply(canvasPoint));
}

bool ClipsChildren(const Node& node)
{
    const Mask* mask = node.GetComponent<Mask>();
    const RectMask2D* rectMask = node.GetComponent<RectMask2D>();
    return (mask != nullptr && mask->IsActiveAndEnabled()) || (rectMask != nullptr && rectMask->IsActiveAndEnabled());
}

// A nested canvas that sorts on its own is searched as its own root.
bool IsSeparateCanvas(const Node& node, const Canvas* current)
{
    const Canvas* c = node.GetComponent<Canvas>();
    return c != nullptr && c != current && c->overrideSorting;
}

// Blocking accumulates downwards: one group with blocksRaycasts off blocks everything below it,
// even under a nested group that has it on. Only ignoreParentGroups starts afresh from the group's
// own setting, and a disabled group passes the inherited value through.
bool GroupBlocks(const Node& node, bool blockedAbove)
{
    const CanvasGroup* group = node.GetComponent<CanvasGroup>();
    if (group == nullptr || !group->IsActiveAndEnabled())
    {
        return blockedAbove;
    }
    return group->ignoreParentGroups ? !group->blocksRaycasts : (blockedAbove || !group->blocksRaycasts);
}

void Visit(const Node& node, const Rect& rect, const Affine2& toCanvas, bool blocked, Walk& walk)
{
    if (!node.ActiveInHierarchy())
    {
        return;
    }
    blocked = GroupBlocks(node, blocked);
    bool inside = Contains(rect, toCanvas, walk.point);
    // Only a clipping node ends the walk here. Without a mask, children may lie outside their
    // parent's rectangle and still be hit, so they must be visited.
    if (!inside && ClipsChildren(node))
    {
        return;
    }
    for (const auto& component : node.Components())
    {
        auto* graphic = Node::CastComponent<Graphic>(component.get());
        if (graphic == nullptr || !graphic->IsActiveAndEnabled())
        {
            continue;
        }
        // Every graphic counts for draw order, hit or not, so depths follow the drawing.
        int depth = walk.depth++;
        // A blocked node skips the hit but not its children, because a group further down with
        // ignoreParentGroups can lift the block.
        if (inside && !blocked && graphic->raycastTarget)
        {
            Node* hitNode = &graphic->GetNode();
            walk.out->push_back(
                {hitNode, graphic, walk.canvas, walk.screen, walk.point, walk.canvas->sortingOrder, depth});
        }
    }
    for (const auto& child : node.Children())
    {
        const RectTransform* rt = RectTransform::Of(*child);
        if (rt == nullptr || IsSeparateCanvas(*child, walk.canvas))
        {
            continue;
        }
        // The child's local map is applied first, then the parent's, so toCanvas leads straight
        // from the child's space to the canvas at any nesting.
        Visit(*child, rt->RectIn(rect), toCanvas * rt->LocalToParentIn(rect), blocked, walk);
    }
}

// Sibling-index path from the scene root, for "later in the hierarchy draws on top".
void HierarchyPath(const Node& node, std::vector<int>& path)
{
    path.clear();
    for (const Node* n = &node; n->Parent() != nullptr; n = n->Parent())
    {
        path.push_back(n->SiblingIndex());
    }
    // Collected leaf to root, so it is turned round for comparison from the root down. A node that
    // is child 1 of the root's child 2 gives {2, 1}; the root itself gives an empty path.
    std::reverse(path.begin(), path.end());
}

// The walk starts at the canvas's own node, so groups on its ancestors have to be folded in
// beforehand; Visit then applies the group on the canvas node itself.
bool BlockedAbove(const Node& node)
{
    const Node* parent = node.Parent();
    return parent != nullptr && !CanvasGroup::GroupsBlockRaycasts(*parent);
}

} // namespace

std::vector<Canvas*> UiRaycaster::SortCanvases(const std::vector<Canvas*>& canvases)
{
    std::vector<Canvas*> out;
    SortCanvases(canvases, out);
    return out;
}

void UiRaycaster::SortCanvases(const std::vector<Canvas*>& canvases, std::vector<Canvas*>& out)
{
    struct Ordered
    {
        Canvas* canvas = nullptr;
        int order = 0;
        std::size_t seen = 0; // place in `canvases`: equal canvases keep their order
        std::vector<int> path;
    };
    // Each entry keeps its path's storage from call to call.
    thread_local std::vector<Ordered> roots;
    std::size_t count = 0;
    for (std::size_t i = 0; i < canvases.size(); ++i)
    {
        Canvas* c = canvases[i];
        if (c->IsActiveAndEnabled() && (c->IsRootCanvas() || c->overrideSorting))
        {
            if (count == roots.size())
            {
                roots.emplace_back();
            }
            Ordered& o = roots[count++];
            o.canvas = c;
            o.order = c->sortingOrder;
            o.seen = i;
            HierarchyPath(c->GetNode(), o.path);
        }
    }
    // Only the first `count` entries belong to this call; later ones are left over from a longer
    // list and may hold old pointers. Paths compare lexicographically, so at equal order {2} comes
    // before {2, 1}, and {2, 1} before {3}: parents below children, earlier siblings below later
    // ones.
    std::sort(roots.begin(), roots.begin() + static_cast<std::ptrdiff_t>(count),
              [](const Ordered& a, const Ordered& b)
              {
                  if (a.order != b.order)
                  {
                      return a.order < b.order;
                  }
                  return a.path != b.path ? a.path < b.path : a.seen < b.seen;
              });
    out.clear();
    for (std::size_t i = 0; i < count; ++i)
    {
        out.push_back(roots[i].canvas);
    }
}

void UiRaycaster::RaycastAll(const std::vector<Canvas*>& canvases, Vec2 screen, std::vector<RaycastResult>& out)
{
    std::vector<Canvas*> sorted = SortCanvases(canvases);
    // Front to back: the topmost canvas first, each canvas's hits topmost first.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    {
        Canvas* canvas = *it;
        // The render mode is read from the root canvas, so a nested canvas with its own sorting
        // follows the root it sits under.
        if (canvas->RootCanvas().renderMode != RenderMode::ScreenSpaceOverlay)
        {
            continue;
        }
        std::vector<RaycastResult> hits;
        Walk walk{canvas, screen, canvas->ScreenToCanvas(screen), 0, &hits};
        Rect rect;
        Affine2 toCanvas;
        if (RectTransform::ResolveSpace(canvas->GetNode(), rect, toCanvas))
        {
            Visit(canvas->GetNode(), rect, toCanvas, BlockedAbove(canvas->GetNode()), walk);
        }
        // Visit appends in draw order, so hits at depths 0, 3 and 5 go out as 5, 3, 0. Results
        // already in `out` stay in front.
        out.insert(out.end(), hits.rbegin(), hits.rend());
    }
}

} // namespace eng
