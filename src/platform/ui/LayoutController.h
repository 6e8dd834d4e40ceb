#pragma once
// Something that sets the rectangles of its node or its children (layout groups, size fitters).
// The event system asks every live controller once per frame, parents before children, to lay out
// again when its inputs changed; Rebuild() does it at once.

namespace eng
{

class Node;

class ILayoutController
{
public:
    virtual ~ILayoutController() = default;
    // Lays out when anything it depends on changed since the last time.
    virtual void RebuildIfDirty() = 0;
    // Lays out now.
    virtual void Rebuild() = 0;
    // Controllers of one node run in ascending priority (size fitters before groups).
    virtual int LayoutPriority() const = 0;
    virtual const Node& LayoutNode() const = 0;
};

} // namespace eng
