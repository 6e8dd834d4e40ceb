#pragma once
// What lets the interface keep its component look-ups between frames.
//
// UiStamp changes whenever a component the interface looks up on other nodes (RectTransform,
// Canvas, CanvasScaler, CanvasGroup, LayoutElement, the layout groups) joins a node or leaves it
// (destroyed, or its node destroyed). Which of them a node carries changes in no other way, so a
// look-up kept with the stamp it was made under holds while the stamp is the same. Whether the
// component is enabled and its node active is not part of it: callers read that each time.
//
// AncestorChain remembers the nodes from a node up to the root, for a look-up that walks the
// parents. Node::HierarchyStamp changes whenever any node anywhere changes parent (the game
// re-parents pooled effects many times a second), so on a new hierarchy stamp the chain is walked
// and compared node by node instead of being thrown away.

#include "platform/Node.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace eng
{

class UiStamp
{
public:
    static std::uint64_t Current() { return stamp.load(std::memory_order_relaxed); }
    // Called by those components when they join or leave a node.
    static void Bump() { stamp.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<std::uint64_t> stamp{1};
};

class AncestorChain
{
public:
    // True when `node` and its ancestors are the ones recorded last.
    bool Holds(const Node& node)
    {
        if (nodes.empty() || nodes.front() != &node)
        {
            return false;
        }
        const std::uint64_t now = Node::HierarchyStamp();
        if (now == hierarchy)
        {
            return true;
        }
        std::size_t i = 0;
        for (const Node* n = &node; n != nullptr; n = n->Parent(), ++i)
        {
            if (i == nodes.size() || nodes[i] != n)
            {
                return false;
            }
        }
        if (i != nodes.size())
        {
            return false;
        }
        hierarchy = now;
        return true;
    }
    // Records `node` and its ancestors (keeps the list's storage).
    void Record(const Node& node)
    {
        hierarchy = Node::HierarchyStamp();
        nodes.clear();
        for (const Node* n = &node; n != nullptr; n = n->Parent())
        {
            nodes.push_back(n);
        }
    }
    const std::vector<const Node*>& Nodes() const { return nodes; }

private:
    std::vector<const Node*> nodes;
    std::uint64_t hierarchy = 0;
};

} // namespace eng
