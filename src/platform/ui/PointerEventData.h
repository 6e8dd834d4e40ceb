#pragma once
// What a pointer handler is told. The data is transient: it belongs to the pointer and changes
// with every event, so handlers copy what they need instead of keeping a reference. Node pointers
// in it are cleared when their node is destroyed.

#include "platform/Math.h"

#include <vector>

namespace eng
{

class Canvas;
class Graphic;
class Node;

// One interface element under a point.
struct RaycastResult
{
    Node* node = nullptr;       // the node of the graphic hit
    Graphic* graphic = nullptr; // the graphic hit
    Canvas* canvas = nullptr;   // the canvas that sorts it
    Vec2 screenPosition;        // screen pixels, origin bottom-left
    Vec2 canvasPosition;        // the same point in canvas units
    int sortingOrder = 0;       // of `canvas`
    int depth = 0;              // draw order inside the canvas; higher draws on top

    bool IsValid() const { return node != nullptr; }
};

struct PointerEventData
{
    int pointerId = 0;
    Vec2 position;      // screen pixels, origin bottom-left
    Vec2 delta;         // since this pointer's previous event
    Vec2 pressPosition; // where the current press began
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;

    Node* pointerEnter = nullptr;    // innermost element the pointer is over
    Node* pointerPress = nullptr;    // element that took the press and will get up / click
    Node* rawPointerPress = nullptr; // element actually under the press
    // Element that will get the drag events. A pointer-down or potential-drag handler may clear
    // it to keep the press from turning into a drag.
    Node* pointerDrag = nullptr;

    RaycastResult pointerCurrentRaycast; // topmost element under `position`
    RaycastResult pointerPressRaycast;   // topmost element under `pressPosition`
    std::vector<Node*> hovered;          // elements the pointer is in, innermost first
};

} // namespace eng
