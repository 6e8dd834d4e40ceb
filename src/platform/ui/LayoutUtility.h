#pragma once
// The sizes layout reads from an element along an axis (0 horizontal, 1 vertical): its own layout
// group's computed sizes, overridden by a LayoutElement where set. Elements without either report
// 0, so size them with a LayoutElement or leave the group's child size control off.

namespace eng
{

class Node;
class RectTransform;

class LayoutUtility
{
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // True when the element takes part in its parent's layout (active, not ignoring layout).
    static bool TakesPartInLayout(const Node& node);
};

} // namespace eng
