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
    if (!inside && ClipsChildren(node))
    {
        return;
    }
    for (const auto& component : node.Components())
    {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic == nullptr || !graphic->IsActiveAndEnabled())
        {
            continue;
        }
        // Every graphic counts for draw order, hit or not, so depths follow the drawing.
        int depth = walk.depth++;
        if (inside && !blocked && graphic->raycastTarget)
        {
            Node* hitNode = &graphic->GetNode();
            walk.out->push_back({hitNode, graphic, walk.canvas, walk.screen, walk.point, walk.canvas->sortingOrder,
                                 depth});
        }
    }
    for (const auto& child : node.Children())
    {
        const RectTransform* rt = RectTransform::Of(*child);
        if (rt == nullptr || IsSeparateCanvas(*child, walk.canvas))
        {
            continue;
        }
        Visit(*child, rt->RectIn(rect), toCanvas * rt->LocalToParentIn(rect), blocked, walk);
    }
}

// Sibling-index path from the scene root, for "later in the hierarchy draws on top".
std::vector<int> HierarchyPath(const Node& node)
{
    std::vector<int> path;
    for (const Node* n = &node; n->Parent() != nullptr; n = n->Parent())
    {
        path.push_back(n->SiblingIndex());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

bool BlockedAbove(const Node& node)
{
    const Node* parent = node.Parent();
    return parent != nullptr && !CanvasGroup::GroupsBlockRaycasts(*parent);
}

} // namespace

void UiRaycaster::RaycastAll(const std::vector<Canvas*>& canvases, Vec2 screen, std::vector<RaycastResult>& out)
{
    struct Ordered
    {
        Canvas* canvas;
        std::vector<int> path;
    };
    std::vector<Ordered> roots;
    for (Canvas* c : canvases)
    {
        if (c->IsActiveAndEnabled() && (c->IsRootCanvas() || c->overrideSorting) &&
            c->RootCanvas().renderMode == RenderMode::ScreenSpaceOverlay)
        {
            roots.push_back({c, HierarchyPath(c->GetNode())});
        }
    }
    std::size_t first = out.size();
    for (const Ordered& o : roots)
    {
        Walk walk{o.canvas, screen, o.canvas->ScreenToCanvas(screen), 0, &out};
        Rect rect;
        Affine2 toCanvas;
        if (RectTransform::ResolveSpace(o.canvas->GetNode(), rect, toCanvas))
        {
            Visit(o.canvas->GetNode(), rect, toCanvas, BlockedAbove(o.canvas->GetNode()), walk);
        }
    }
    auto pathOf = [&roots](const Canvas* c) -> const std::vector<int>& {
        return std::find_if(roots.begin(), roots.end(), [c](const Ordered& o) { return o.canvas == c; })->path;
    };
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [&pathOf](const RaycastResult& a, const RaycastResult& b) {
                         if (a.sortingOrder != b.sortingOrder)
                         {
                             return a.sortingOrder > b.sortingOrder;
                         }
                         if (a.canvas != b.canvas)
                         {
                             return pathOf(a.canvas) > pathOf(b.canvas);
                         }
                         return a.depth > b.depth;
                     });
}

} // namespace eng
