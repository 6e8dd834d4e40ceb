#include "platform/ui/LayoutGroup.h"

#include "platform/Engine.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

#include <cstring>

namespace eng
{

namespace
{

void Append(std::vector<std::uint64_t>& out, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    out.push_back(bits);
}

void Append(std::vector<std::uint64_t>& out, Vec2 value)
{
    Append(out, value.x);
    Append(out, value.y);
}

} // namespace

void LayoutGroup::OnEnable()
{
    lastSignature.clear();
    GetEngine().pointer.RegisterLayout(*this);
}

void LayoutGroup::OnDisable()
{
    GetEngine().pointer.UnregisterLayout(*this);
}

RectTransform* LayoutGroup::OwnRect() const
{
    const std::uint64_t stamp = UiStamp::Current();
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
            childCache.push_back({node.get(), RectTransform::Of(*node)});
        }
    }
    return childCache;
}

const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() const
{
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

void LayoutGroup::WriteSignature(std::vector<std::uint64_t>& s) const
{
    s.clear(); // keeps its storage: this runs every frame for every group
    RectTransform& rect = Rect();
    Append(s, rect.Size());
    Append(s, padding.left);
    Append(s, padding.right);
    Append(s, padding.top);
    Append(s, padding.bottom);
    s.push_back(static_cast<std::uint64_t>(childAlignment));
    AppendSettings(s);
    // Only the raw inputs of each child, read in place without collecting them first.
    ForEachLayoutChild(
        [&s](const RectTransform& child)
        {
            s.push_back(reinterpret_cast<std::uintptr_t>(&child));
            Append(s, child.pivot);
            Append(s, child.sizeDelta);
            const RectTransform::Links& links = child.Linked();
            if (const LayoutElement* e = links.element; e != nullptr && e->IsActiveAndEnabled())
            {
                for (float v : {e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight, e->flexibleWidth,
                                e->flexibleHeight})
                {
                    Append(s, v);
                }
            }
            if (const LayoutGroup* g = links.group; g != nullptr && g->IsActiveAndEnabled())
            {
                for (int axis = 0; axis < 2; ++axis)
                {
                    Append(s, g->MinSize(axis));
                    Append(s, g->PreferredSize(axis));
                    Append(s, g->FlexibleSize(axis));
                }
            }
        });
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
    WriteSignature(lastSignature);
}

float LayoutGroup::AlignmentOnAxis(int axis) const
{
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float required) const
{
    float requiredWithPadding = required + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    float available = axis == 0 ? Rect().Size().x : Rect().Size().y;
    float surplus = available - requiredWithPadding;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size)
{
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos)
{
    SetChildAlongAxis(child, axis, pos, axis == 0 ? child.sizeDelta.x : child.sizeDelta.y);
}

} // namespace eng
