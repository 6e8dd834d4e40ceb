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

RectTransform& LayoutGroup::Rect() const
{
    return *RectTransform::Of(GetNode());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const
{
    std::vector<RectTransform*> out;
    for (const auto& child : GetNode().Children())
    {
        if (LayoutUtility::TakesPartInLayout(*child))
        {
            out.push_back(RectTransform::Of(*child));
        }
    }
    return out;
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
    for (const auto& childNode : GetNode().Children())
    {
        if (!LayoutUtility::TakesPartInLayout(*childNode))
        {
            continue;
        }
        RectTransform* child = RectTransform::Of(*childNode);
        s.push_back(reinterpret_cast<std::uintptr_t>(child));
        Append(s, child->pivot);
        Append(s, child->sizeDelta);
        const Node& node = child->GetNode();
        if (const LayoutElement* e = node.GetComponent<LayoutElement>(); e != nullptr && e->IsActiveAndEnabled())
        {
            for (float v : {e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight, e->flexibleWidth,
                            e->flexibleHeight})
            {
                Append(s, v);
            }
        }
        if (const LayoutGroup* g = node.GetComponent<LayoutGroup>(); g != nullptr && g->IsActiveAndEnabled())
        {
            for (int axis = 0; axis < 2; ++axis)
            {
                Append(s, g->MinSize(axis));
                Append(s, g->PreferredSize(axis));
                Append(s, g->FlexibleSize(axis));
            }
        }
    }
}

void LayoutGroup::RebuildIfDirty()
{
    if (RectTransform::Of(GetNode()) == nullptr)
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
    if (RectTransform::Of(GetNode()) == nullptr)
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
