#pragma once
// Root of an interface tree. Everything below it that carries a RectTransform (through an unbroken
// chain of RectTransforms) is part of the interface; a node without one cuts its subtree off.
//
// Coordinates. Screen space is in pixels with its origin at the bottom-left of the screen, y up
// (the frontend flips window coordinates). Canvas space is in canvas units with its origin at the
// bottom-left of the canvas, y up; an overlay canvas covers the screen, so
//     canvas = screen / ScaleFactor(),   Size() = ScreenSize() / ScaleFactor().
// The canvas node's own local space has its origin at the canvas centre (pivot 0.5, 0.5), so a
// child anchored at the centre with anchoredPosition (0, 0) sits at Size() / 2.
//
// A world-space canvas has the size of its RectTransform's sizeDelta and scale 1; the renderer
// draws it facing the eye with its pivot at its node's world position, one canvas unit spanning
// the node's scale in world units (its rotation is not used), under the overlay canvases. Pointer
// ray casts only reach overlay canvases: a world-space canvas would need the camera's projection,
// which the renderer owns.

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/ui/UiStamp.h"

#include <cstdint>

namespace eng
{

class CanvasScaler;
class RectTransform;

enum class RenderMode
{
    ScreenSpaceOverlay,
    WorldSpace,
};

class Canvas : public Component
{
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Canvases with a higher order draw on top and receive the pointer first.
    int sortingOrder = 0;
    // A nested canvas normally draws with its root; with this set it sorts on its own sortingOrder.
    bool overrideSorting = false;

    // True when no ancestor carries a Canvas.
    bool IsRootCanvas() const;
    // The outermost canvas this one belongs to (itself when it is a root).
    Canvas& RootCanvas();
    // The canvas that sorts this one: itself when it is a root or overrides sorting.
    Canvas& SortingCanvas();
    int EffectiveSortingOrder() { return SortingCanvas().sortingOrder; }

    // Screen pixels per canvas unit, from the CanvasScaler on this node (1 without one).
    float ScaleFactor() const;
    // Size of the canvas in canvas units.
    Vec2 Size() const;
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;

    ~Canvas() override { UiStamp::Bump(); }

protected:
    void OnAttach() override { UiStamp::Bump(); }
    void OnDestroy() override { UiStamp::Bump(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    // Whether an ancestor carries a canvas, and the scaler and RectTransform on this node, looked
    // up again only when the chain of parents changes or such a component joins or leaves a node.
    void Refresh() const;
    mutable AncestorChain ancestors;
    mutable std::uint64_t uiStamp = 0;
    mutable bool isRoot = true;
    mutable const CanvasScaler* scaler = nullptr;
    mutable const RectTransform* ownRect = nullptr;
};

} // namespace eng
