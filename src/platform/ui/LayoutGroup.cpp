/*
 * Decides when a layout group must lay out again and supplies the placement helpers its subclasses
 * use. WriteSignature records the inputs of a layout, and RebuildIfDirty compares them with those
 * of the last one before calling the subclass's SetLayout. Lookups of the group's own rectangle
 * and its children are cached against UiStamp, which keeps the check made each frame cheap.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/Engine.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cstring>

namespace eng
{

void LayoutSignature::Put(float value)
{
    // Stores the exact bits, so even the smallest change of a float counts as a difference.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put(std::uint64_t{bits});
}

void LayoutSignature::Grow()
{
    // Growing may move the storage, so the write position is saved as an offset and both pointers
    // are set again afterwards.
    const auto written = static_cast<std::size_t>(at - values.data());
    values.resize(std::max<std::size_t>(64, values.size() * 2));
    at = values.data() + written;
    end = values.data() + values.size();
}

bool LayoutSignature::operator==(const LayoutSignature& other) const
{
    // Compares only the used part; the buffer is usually larger and its tail may hold leftovers.
    return used == other.used &&
           std::equal(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(used), other.values.begin());
}

void LayoutGroup::OnEnable()
{
    // Dropping the old signature makes the next check lay out again, even if nothing changed while
    // the group was disabled.
    lastSignature.Clear();
    GetEngine().pointer.RegisterLayout(*this);
}

void LayoutGroup::OnDisable()
{
    GetEngine().pointer.UnregisterLayout(*this);
}

RectTransform* LayoutGroup::OwnRect() const
{
    const std::uint64_t stamp = UiStamp::Current();
    // A null result is cached as well, so a node without a RectTransform is not searched again
    // until the stamp moves.
    if (ownRectStamp != stamp)
    {
        ownRectStamp = stamp;
        ownRect = RectTransform::Of(GetNode());
    }
    return ownRect;
}

const std::vector<LayoutGroup::Child>& LayoutGroup::CachedChildren() const
{
    const auto& nodes = GetNode().Children();
    bool same = childrenStamp == UiStamp::Current() && childCache.size() == nodes.size();
    // Comparing the nodes in order also catches children that were added, swapped or reordered
    // without a new stamp.
    for (std::size_t i = 0; same && i < nodes.size(); ++i)
    {
        same = childCache[i].node == nodes[i].get();
    }
    if (!same)
    {
        childrenStamp = UiStamp::Current();
        childCache.clear();
        for (const auto& node : nodes)
        {
            // Nodes without a RectTransform are kept with a null rect so that indices stay in step
            // with the node's child list.
            childCache.push_back({node.get(), RectTransform::Of(*node)});
        }
    }
    return childCache;
}

const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() const
{
    // The result is a shared member buffer, overwritten by the next call.
    layoutChildren.clear();
    ForEachLayoutChild([this](RectTransform& child) { layoutChildren.push_back(&child); });
    return layoutChildren;
}

int LayoutGroup::LayoutChildCount() const
{
    int count = 0;
    ForEachLayoutChild([&count](RectTransform&) { ++count; });
    return count;
}

void LayoutGroup::WriteSignature(LayoutSignature& s) const
{
    s.Start();
    // Rect() is dereferenced here, so callers first check that OwnRect() is not null.
    RectTransform& rect = Rect();
    s.Put(rect.Size());
    s.Put(padding.left);
    s.Put(padding.right);
    s.Put(padding.top);
    s.Put(padding.bottom);
    s.Put(static_cast<std::uint64_t>(childAlignment));
    AppendSettings(s);
    // Only the raw inputs of each child that takes part, read in place.
    for (const Child& child : CachedChildren())
    {
        if (child.rect == nullptr || !child.node->ActiveInHierarchy())
        {
            continue;
        }
        const RectTransform::Links& links = child.rect->Linked();
        const LayoutElement* e =
            links.element != nullptr && links.element->IsActiveAndEnabled() ? links.element : nullptr;
        if (e != nullptr && e->ignoreLayout)
        {
            continue;
        }
        // The child's address makes the signature sensitive to order and identity, even between
        // children of equal size.
        s.Put(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(child.rect)));
        s.Put(child.rect->pivot);
        s.Put(child.rect->sizeDelta);
        if (e != nullptr)
        {
            for (float v : {e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight, e->flexibleWidth,
                            e->flexibleHeight})
            {
                s.Put(v);
            }
        }
        // A nested group contributes its computed sizes, so a change deeper down reaches this
        // group when it alters them.
        if (const LayoutGroup* g = links.group; g != nullptr && g->IsActiveAndEnabled())
        {
            for (int axis = 0; axis < 2; ++axis)
            {
                s.Put(g->MinSize(axis));
                s.Put(g->PreferredSize(axis));
                s.Put(g->FlexibleSize(axis));
            }
        }
    }
    s.Finish();
}

void LayoutGroup::RebuildIfDirty()
{
    if (OwnRect() == nullptr)
    {
        return; // not an interface element: nothing to lay out in
    }
    WriteSignature(currentSignature);
    if (currentSignature == lastSignature)
    {
        return;
    }
    SetLayout(LayoutChildren());
    // Laying out may resize the children (and so change what we read): take the settled state.
    WriteSignature(lastSignature);
}

void LayoutGroup::Rebuild()
{
    if (OwnRect() == nullptr)
    {
        return;
    }
    SetLayout(LayoutChildren());
    // Recording the state here keeps the next RebuildIfDirty from repeating the same layout.
    WriteSignature(lastSignature);
}

float LayoutGroup::AlignmentOnAxis(int axis) const
{
    int a = static_cast<int>(childAlignment);
    // Reads the alignment as row * 3 + column: value 5 is column 2 and row 1, giving 1.0 across
    // and 0.5 down.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float required) const
{
    float requiredWithPadding = required + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    float available = axis == 0 ? Rect().Size().x : Rect().Size().y;
    float surplus = available - requiredWithPadding;
    // With 300 available, padding 10 and 20, and 170 required, the surplus is 100, so centred
    // content starts at 10 + 50 = 60. A negative surplus, when centred, spreads the overflow over
    // both sides.
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size)
{
    // Positions count from the left and top edges, so a larger value on axis 1 moves the child
    // down.
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos)
{
    SetChildAlongAxis(child, axis, pos, axis == 0 ? child.sizeDelta.x : child.sizeDelta.y);
}

} // namespace eng
