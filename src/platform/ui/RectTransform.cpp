/*
 * Works out where an interface element lies by recursing from its node up to the root canvas, then
 * composing rectangles and maps on the way back down. Resolve does the full walk and ResolveSize a
 * lighter one, and the geometry queries reach them through the links that Linked refreshes when
 * the stamp or the parent has changed. The setters solve the same placement formulas backwards and
 * write only anchors, anchoredPosition or sizeDelta, so the next query sees the change without any
 * notification. Calls that deal in screen pixels also need the nearest canvas, which GetCanvas
 * finds by a separate walk.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"

namespace eng
{

namespace
{

Vec2 Scale(Vec2 a, Vec2 b)
{
    return {a.x * b.x, a.y * b.y};
}

// A root canvas drives its own node: the canvas rectangle with its origin at the pivot (always the
// centre for an overlay canvas), mapped so that the bottom-left corner is canvas point (0, 0).
void RootCanvasSpace(const Canvas& canvas, const RectTransform* rt, Rect& rect, Affine2& toCanvas)
{
    Vec2 pivot = canvas.renderMode == RenderMode::WorldSpace && rt != nullptr ? rt->pivot : Vec2{0.5f, 0.5f};
    Vec2 size = canvas.Size();
    // An 800 by 600 canvas with a centred pivot gets the rectangle (-400, -300, 800, 600) and a
    // translation of (400, 300), which takes its corner (-400, -300) to (0, 0).
    Vec2 origin = Scale(size, pivot);
    rect = {-origin.x, -origin.y, size.x, size.y};
    toCanvas = Affine2::Translation(origin);
}

// The local rectangle and map to canvas space of a node carrying `rt` and `canvas` (either may be
// null), walking up through the links each RectTransform keeps: see ResolveSpace.
bool Resolve(const RectTransform* rt, const Canvas* canvas, Rect& rect, Affine2& toCanvas)
{
    // The recursion ends here. The test comes before the null check on rt so that a root canvas
    // whose node has no RectTransform still counts as a valid top of the chain.
    if (canvas != nullptr && canvas->IsRootCanvas())
    {
        RootCanvasSpace(*canvas, rt, rect, toCanvas);
        return true;
    }
    if (rt == nullptr)
    {
        rect = {};
        toCanvas = {};
        return false;
    }
    const RectTransform::Links& links = rt->Linked();
    Rect parentRect;
    Affine2 parentToCanvas;
    bool ui = links.parent != nullptr && Resolve(links.parentRect, links.parentCanvas, parentRect, parentToCanvas);
    if (!ui)
    {
        // The parent's own walk may have failed after filling in a rectangle and a map, so both
        // are cleared. A detached element is then placed against an empty parent: its stretch adds
        // nothing and its size is plain sizeDelta, although the result is false.
        parentRect = {};
        parentToCanvas = {};
    }
    rect = rt->RectIn(parentRect);
    // The product applies the right-hand map first: local to parent, then parent to canvas.
    // Swapping the factors would turn and scale the element about the wrong origin.
    toCanvas = parentToCanvas * rt->LocalToParentIn(parentRect);
    return ui;
}

// The same walk for the size of the rectangle alone: the same figures as Resolve's rect.Size().
bool ResolveSize(const RectTransform* rt, const Canvas* canvas, Vec2& size)
{
    if (canvas != nullptr && canvas->IsRootCanvas())
    {
        size = canvas->Size();
        return true;
    }
    if (rt == nullptr)
    {
        size = {};
        return false;
    }
    const RectTransform::Links& links = rt->Linked();
    Vec2 parentSize;
    bool ui = links.parent != nullptr && ResolveSize(links.parentRect, links.parentCanvas, parentSize);
    if (!ui)
    {
        parentSize = {};
    }
    // This repeats the size formula of RectIn, so a change to one must be made in the other, or
    // Size and GetRect will disagree.
    size = Scale(parentSize, rt->anchorMax - rt->anchorMin) + rt->sizeDelta;
    return ui;
}

} // namespace

void RectTransform::Relink() const
{
    const Node& node = GetNode();
    const Node* parent = node.Parent();
    // The stamp and the parent pointer are the keys that Linked compares. They are stored together
    // with the lookups, so the pointers below are reused until a bump of the stamp or a change of
    // parent makes a key differ.
    links.uiStamp = UiStamp::Current();
    links.parent = parent;
    links.self = Of(node);
    links.parentRect = parent != nullptr ? Of(*parent) : nullptr;
    links.canvas = node.GetComponent<Canvas>();
    links.parentCanvas = parent != nullptr ? parent->GetComponent<Canvas>() : nullptr;
    links.element = node.GetComponent<LayoutElement>();
    links.group = node.GetComponent<LayoutGroup>();
}

bool RectTransform::ResolveSpace(const Node& node, Rect& rect, Affine2& toCanvas)
{
    const RectTransform* rt = Of(node);
    // A node with a RectTransform answers from its cached links; one without has nowhere to keep
    // them, so its Canvas is looked up on each call.
    return Resolve(rt, rt != nullptr ? rt->Linked().canvas : node.GetComponent<Canvas>(), rect, toCanvas);
}

bool RectTransform::IsUi() const
{
    Rect rect;
    Affine2 toCanvas;
    return ResolveOwn(rect, toCanvas);
}

bool RectTransform::ResolveOwn(Rect& rect, Affine2& toCanvas) const
{
    const Links& own = Linked();
    // The walk starts from the node's first RectTransform, as it does when a child resolves its
    // parent, so both see the same rectangle even if this is a second one on the node.
    return Resolve(own.self, own.canvas, rect, toCanvas);
}

bool RectTransform::ResolveParent(Rect& rect, Affine2& toCanvas) const
{
    const Links& own = Linked();
    if (own.parent == nullptr)
    {
        rect = {};
        toCanvas = {};
        return false;
    }
    return Resolve(own.parentRect, own.parentCanvas, rect, toCanvas);
}

Vec2 RectTransform::ParentSize() const
{
    const Links& own = Linked();
    Vec2 size;
    // ResolveSize can write a size and still return false for a broken chain. That size is thrown
    // away here, which matches the empty rectangle ParentRect gives in the same case.
    if (own.parent == nullptr || !ResolveSize(own.parentRect, own.parentCanvas, size))
    {
        return {};
    }
    return size;
}

Vec2 RectTransform::Size() const
{
    const Links& own = Linked();
    Vec2 size;
    ResolveSize(own.self, own.canvas, size);
    return size;
}

Canvas* RectTransform::GetCanvas() const
{
    const Node* node = &GetNode();
    while (node != nullptr)
    {
        if (Canvas* canvas = node->GetComponent<Canvas>())
        {
            return canvas;
        }
        const Node* parent = node->Parent();
        // The climb passes through a parent that has a RectTransform or a Canvas and stops at one
        // with neither. The canvas found may be a nested one, whereas Resolve carries on to the
        // root canvas.
        if (parent == nullptr || (Of(*parent) == nullptr && parent->GetComponent<Canvas>() == nullptr))
        {
            return nullptr;
        }
        node = parent;
    }
    return nullptr;
}

Vec2 RectTransform::AnchorReference(const Rect& parent) const
{
    // With equal anchors the pivot has no influence here. With x anchors 0 and 1 and pivot 0.25, a
    // parent running from -200 to 200 gives -200 + 400 * 0.25 = -100.
    Vec2 anchor = {Lerp(anchorMin.x, anchorMax.x, pivot.x), Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    return parent.Min() + Scale(parent.Size(), anchor);
}

Rect RectTransform::RectIn(const Rect& parentRect) const
{
    // A parent 400 wide with x anchors 0 and 1 and sizeDelta -20 gives a width of 380; with pivot
    // 0.5 the rectangle runs from -190 to 190.
    Vec2 size = Scale(parentRect.Size(), anchorMax - anchorMin) + sizeDelta;
    Vec2 origin = Scale(size, pivot);
    return {-origin.x, -origin.y, size.x, size.y};
}

Affine2 RectTransform::LocalToParentIn(const Rect& parentRect) const
{
    const Node& node = GetNode();
    // The rotation is three-dimensional but only x and y of the turned axes are kept, so a turn
    // about the x or y axis shows as foreshortening.
    Vec3 xAxis = node.localRotation * Vec3{node.localScale.x, 0.0f, 0.0f};
    Vec3 yAxis = node.localRotation * Vec3{0.0f, node.localScale.y, 0.0f};
    Vec2 t = AnchorReference(parentRect) + anchoredPosition;
    return {xAxis.x, xAxis.y, yAxis.x, yAxis.y, t.x, t.y};
}

Rect RectTransform::GetRect() const
{
    Rect rect;
    Affine2 toCanvas;
    ResolveOwn(rect, toCanvas);
    return rect;
}

Rect RectTransform::ParentRect() const
{
    Rect rect;
    Affine2 toCanvas;
    if (!ResolveParent(rect, toCanvas))
    {
        return {};
    }
    return rect;
}

Vec2 RectTransform::LocalPosition() const
{
    return AnchorReference(ParentRect()) + anchoredPosition;
}

void RectTransform::SetLocalPosition(Vec2 parentLocal)
{
    anchoredPosition = parentLocal - AnchorReference(ParentRect());
}

Affine2 RectTransform::LocalToParent() const
{
    return LocalToParentIn(ParentRect());
}

Affine2 RectTransform::LocalToCanvas() const
{
    Rect rect;
    Affine2 toCanvas;
    ResolveOwn(rect, toCanvas);
    return toCanvas;
}

Vec2 RectTransform::Position() const
{
    // The pivot is the origin of local space, so mapping (0, 0) gives its canvas position.
    return LocalToCanvas().Apply({0.0f, 0.0f});
}

void RectTransform::SetPosition(Vec2 canvasPoint)
{
    Rect parentRect;
    Affine2 parentToCanvas;
    Affine2 canvasToParent;
    // Without an interface parent, or with one whose map cannot be inverted, no anchoredPosition
    // would give the wanted point, so the element stays where it is.
    if (!ResolveParent(parentRect, parentToCanvas) || !parentToCanvas.Invert(canvasToParent))
    {
        return;
    }
    // Undoes the translation of LocalToParentIn: the point goes into the parent's space, and what
    // remains after the anchor reference is the anchored offset.
    anchoredPosition = canvasToParent.Apply(canvasPoint) - AnchorReference(parentRect);
}

std::array<Vec2, 4> RectTransform::WorldCorners() const
{
    Rect r;
    Affine2 m;
    ResolveOwn(r, m);
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height}),
            m.Apply({r.x + r.width, r.y})};
}

bool RectTransform::CanvasToLocal(Vec2 canvasPoint, Vec2& local) const
{
    Affine2 inverse;
    if (!LocalToCanvas().Invert(inverse))
    {
        return false;
    }
    local = inverse.Apply(canvasPoint);
    return true;
}

bool RectTransform::ContainsCanvasPoint(Vec2 canvasPoint) const
{
    Rect rect;
    Affine2 toCanvas;
    Affine2 inverse;
    if (!ResolveOwn(rect, toCanvas) || !toCanvas.Invert(inverse))
    {
        return false;
    }
    // The point is tested in local space, where the rectangle is axis-aligned, so a rotated or
    // scaled element is hit by its real outline and not by a bounding box.
    return rect.Contains(inverse.Apply(canvasPoint));
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const
{
    Canvas* canvas = GetCanvas();
    return canvas != nullptr && CanvasToLocal(canvas->ScreenToCanvas(screen), local);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const
{
    Canvas* canvas = GetCanvas();
    return canvas != nullptr && ContainsCanvasPoint(canvas->ScreenToCanvas(screen));
}

Vec2 RectTransform::ScreenCenter() const
{
    Rect rect;
    Affine2 toCanvas;
    ResolveOwn(rect, toCanvas);
    Vec2 canvasPoint = toCanvas.Apply(rect.Center());
    Canvas* canvas = GetCanvas();
    // With no canvas there is no conversion to pixels, and the point comes back unconverted.
    return canvas != nullptr ? canvas->CanvasToScreen(canvasPoint) : canvasPoint;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size)
{
    Vec2 parentSize = ParentSize();
    if (axis == RectAxis::Horizontal)
    {
        // Solves the size formula for sizeDelta. For size 300 in a parent 400 wide with x anchors
        // 0 and 1, it becomes 300 - 400 = -100; with equal anchors it is the size itself.
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    }
    else
    {
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
    }
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size)
{
    bool vertical = edge == RectEdge::Top || edge == RectEdge::Bottom;
    bool farEdge = edge == RectEdge::Top || edge == RectEdge::Right;
    float anchor = farEdge ? 1.0f : 0.0f;
    // The references pick the fields of one axis, so the writes below leave the other axis
    // untouched.
    float& aMin = vertical ? anchorMin.y : anchorMin.x;
    float& aMax = vertical ? anchorMax.y : anchorMax.x;
    float& delta = vertical ? sizeDelta.y : sizeDelta.x;
    float& position = vertical ? anchoredPosition.y : anchoredPosition.x;
    float pivotAlong = vertical ? pivot.y : pivot.x;
    aMin = anchor;
    aMax = anchor;
    delta = size;
    // The inset runs inwards, which is negative from a top or right edge. Inset 10, size 100 and
    // pivot 0.5 give -60 from the right edge, so the element covers -110 to -10; from the left
    // edge they give 60, covering 10 to 110.
    position = farEdge ? -inset - size * (1.0f - pivotAlong) : inset + size * pivotAlong;
}

void RectTransform::SetParent(Node& newParent, bool worldPositionStays)
{
    // Must be read before the node moves, because afterwards the walk goes through the new parent.
    // Only the pivot point is restored: size, rotation and scale follow the new parent.
    Vec2 canvasPoint = Position();
    GetNode().SetParent(newParent, false);
    if (worldPositionStays)
    {
        SetPosition(canvasPoint);
    }
}

} // namespace eng
