#pragma once
// Finds every interface element under a screen point, topmost first: by the sorting order of
// their canvases (higher first; equal orders by hierarchy, later first), then by draw order inside
// a canvas (later siblings and children draw over earlier ones). Only active, enabled graphics
// with raycastTarget set are hit; a Mask or RectMask2D rejects points outside its rectangle for
// its whole subtree, and a CanvasGroup with blocksRaycasts off hides its subtree. World-space
// canvases are not searched (their projection belongs to the renderer).

#include "platform/ui/PointerEventData.h"

#include <vector>

namespace eng
{

class UiRaycaster
{
public:
    // Appends the hits under `screen` from the given canvases to `out`, sorted topmost first.
    // The canvases among `canvases` that are searched and drawn on their own, back to front.
    static std::vector<Canvas*> SortCanvases(const std::vector<Canvas*>& canvases);
    // The same into `out`, with working buffers kept between calls (on this thread): what the
    // window does every frame allocates nothing once they have grown.
    static void SortCanvases(const std::vector<Canvas*>& canvases, std::vector<Canvas*>& out);
    static void RaycastAll(const std::vector<Canvas*>& canvases, Vec2 screen, std::vector<RaycastResult>& out);
};

} // namespace eng
