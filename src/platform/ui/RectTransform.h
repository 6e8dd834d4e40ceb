#pragma once
// Placement of an interface element inside its parent's rectangle.
//
// The anchors are fractions of the parent rectangle (0..1 per axis). Equal anchors pin a point of
// the parent; different anchors stretch the element with the parent. The element's rectangle is
//     size     = (anchorMax - anchorMin) · parentSize + sizeDelta
//     pivotPos = parentMin + lerp(anchorMin, anchorMax, pivot) · parentSize + anchoredPosition
// in the parent's local space, and its own local space has its origin at the pivot. The node's
// localScale (x, y) and localRotation apply around the pivot; node.localPosition is not used by
// interface nodes: move them through anchoredPosition or SetPosition.
//
// All answers are computed from the current fields on each call, so they never go stale. The walk
// up the chain keeps only which components the nodes on it carry (see UiStamp.h), never a figure.
// See Canvas.h for the coordinate conventions.

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/ui/UiGeometry.h"
#include "platform/ui/UiStamp.h"

#include <array>

namespace eng
{

class Canvas;
class LayoutElement;
class LayoutGroup;

enum class RectAxis
{
    Horizontal,
    Vertical,
};

enum class RectEdge
{
    Left,
    Right,
    Top,
    Bottom,
};

class RectTransform : public Component
{
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f}; // canvas units, pivot relative to the anchor reference point
    Vec2 sizeDelta{100.0f, 100.0f};    // canvas units, size minus the anchored span

    // The RectTransform on `node`, or null.
    static RectTransform* Of(const Node& node) { return node.GetComponent<RectTransform>(); }

    ~RectTransform() override { UiStamp::Bump(); }

    // The rectangle in this element's local space (origin at the pivot).
    Rect GetRect() const;
    // Its size, worked out without the rest of the rectangle or the map to the canvas.
    Vec2 Size() const;
    // The parent's rectangle in the parent's local space; empty when the parent is not interface.
    Rect ParentRect() const;
    // Canvas this element belongs to (nearest Canvas on this node or an ancestor), null when none
    // or when a node without RectTransform breaks the chain.
    Canvas* GetCanvas() const;
    // True when an unbroken chain of RectTransforms leads to a root canvas.
    bool IsUi() const;
    // Local rectangle and map to canvas space of any node in one walk up the chain; false (and
    // an empty rectangle) when the node is not interface.
    static bool ResolveSpace(const Node& node, Rect& rect, Affine2& toCanvas);

    // Pivot position in the parent's local space, and its inverse.
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 parentLocal);
    // Maps from this element's local space to the parent's local space / to canvas space.
    Affine2 LocalToParent() const;
    Affine2 LocalToCanvas() const;
    // Pivot position in canvas space; setting it moves anchoredPosition.
    Vec2 Position() const;
    void SetPosition(Vec2 canvasPoint);
    // Corners in canvas space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> WorldCorners() const;
    // Canvas point to local point; false when the element is scaled to nothing.
    bool CanvasToLocal(Vec2 canvasPoint, Vec2& local) const;
    bool ContainsCanvasPoint(Vec2 canvasPoint) const;
    // Screen pixels (origin bottom-left) through this element's canvas.
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // Centre of the rectangle in screen pixels (where a test taps the element).
    Vec2 ScreenCenter() const;

    // Makes the size along `axis` equal `size` with the anchors unchanged.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Pins the element to one parent edge: inset from that edge and size along its axis.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
    // Re-parents the node; with worldPositionStays the element keeps its canvas position.
    void SetParent(Node& newParent, bool worldPositionStays = true);

    // The same answers given the parent's local rectangle, for walks that already know it.
    Rect RectIn(const Rect& parentRect) const;
    Affine2 LocalToParentIn(const Rect& parentRect) const;

    // The components of this node and its parent that the walks up the chain and the layout read,
    // looked up again only when one joins or leaves a node (UiStamp) or the node changes parent.
    struct Links
    {
        std::uint64_t uiStamp = 0;
        const Node* parent = nullptr;
        const RectTransform* self = nullptr; // the node's first, which the walks use: normally this
        const RectTransform* parentRect = nullptr;
        const Canvas* canvas = nullptr; // on this node
        const Canvas* parentCanvas = nullptr;
        const LayoutElement* element = nullptr;
        const LayoutGroup* group = nullptr;
    };
    const Links& Linked() const
    {
        if (links.uiStamp != UiStamp::Current() || links.parent != GetNode().Parent())
        {
            Relink();
        }
        return links;
    }

protected:
    void OnAttach() override { UiStamp::Bump(); }
    void OnDestroy() override { UiStamp::Bump(); }

private:
    Vec2 AnchorReference(const Rect& parent) const;
    void Relink() const;
    // ResolveSpace of this node / of the parent (false without a parent), through the links.
    bool ResolveOwn(Rect& rect, Affine2& toCanvas) const;
    bool ResolveParent(Rect& rect, Affine2& toCanvas) const;
    Vec2 ParentSize() const; // ParentRect().Size()

    mutable Links links;
};

} // namespace eng
