/*
 * Measures and places children in a single row or column. ChildSizes gives one child's min,
 * preferred and flexible size, Totals combines them into what the group reports to its own parent,
 * and SetAlongAxis uses both to hand out the real space. Each axis is handled separately: along
 * the main axis sizes add up, across it the largest child decides.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace eng
{

void HorizontalOrVerticalLayoutGroup::AppendSettings(LayoutSignature& s) const
{
    std::uint64_t flags = (childControlWidth ? 1u : 0u) | (childControlHeight ? 2u : 0u) |
                          (childForceExpandWidth ? 4u : 0u) | (childForceExpandHeight ? 8u : 0u) |
                          (reverseArrangement ? 16u : 0u);
    s.Put(flags);
    s.Put(static_cast<std::uint64_t>(static_cast<std::int64_t>(spacing * 1000.0f)));
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child,
                                                                                   int axis) const
{
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    Sizes sizes;
    // An uncontrolled child has min equal to preferred, so its slot never shrinks below the size
    // it already has; it can still grow through force expand.
    if (!control)
    {
        sizes.min = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
        sizes.preferred = sizes.min;
    }
    else
    {
        sizes.min = LayoutUtility::GetMinSize(child, axis);
        sizes.preferred = LayoutUtility::GetPreferredSize(child, axis);
        sizes.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand)
    {
        // Force expand guarantees a share of at least 1, while a larger flexible size keeps its
        // greater weight.
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    }
    return sizes;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const
{
    float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    // Padding is counted once from the start, so an empty group still reports it.
    Sizes total{pad, pad, 0.0f};
    bool any = false;
    ForEachLayoutChild(
        [&](const RectTransform& child)
        {
            any = true;
            Sizes c = ChildSizes(child, axis);
            if (!MainAxis(axis))
            {
                total.min = std::max(total.min, c.min + pad);
                total.preferred = std::max(total.preferred, c.preferred + pad);
                total.flexible = std::max(total.flexible, c.flexible);
            }
            else
            {
                // Every child adds a spacing and the last one is removed after the loop: mins of
                // 50 and 30 with spacing 10 and padding 8 total 8 + 60 + 40 - 10 = 98. Across the
                // axis the same children need 58.
                total.min += c.min + spacing;
                total.preferred += c.preferred + spacing;
                total.flexible += c.flexible;
            }
        });
    if (MainAxis(axis) && any)
    {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    // Keeps preferred from falling below min, which the shrink ratio in SetAlongAxis relies on.
    total.preferred = std::max(total.min, total.preferred);
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(const std::vector<RectTransform*>& children)
{
    std::vector<RectTransform*>& ordered = orderedChildren;
    ordered.assign(children.begin(), children.end());
    if (reverseArrangement)
    {
        std::reverse(ordered.begin(), ordered.end());
    }
    // Widths go first because a child's height may depend on its width, as with a flexible grid.
    SetAlongAxis(ordered, 0);
    SetAlongAxis(ordered, 1);
}

void HorizontalOrVerticalLayoutGroup::SetAlongAxis(const std::vector<RectTransform*>& children, int axis)
{
    float size = axis == 0 ? Rect().Size().x : Rect().Size().y;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float alignment = AlignmentOnAxis(axis);
    if (!MainAxis(axis))
    {
        // Across the row each child gets the inner size, within its min and preferred sizes.
        float inner = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : children)
        {
            Sizes c = ChildSizes(*child, axis);
            // With an inner size of 180, a child of min 50 and preferred 120 gets 120, or the full
            // 180 if it is flexible. The inner max keeps the clamp bounds in order when min
            // exceeds the upper limit.
            float required = std::clamp(inner, c.min, std::max(c.min, c.flexible > 0.0f ? size : c.preferred));
            float start = StartOffset(axis, required);
            float own = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
            // An uncontrolled child keeps its size and is aligned inside its slot: 100 wide in a
            // slot of 180, centred, it moves by 40.
            control ? SetChildAlongAxis(*child, axis, start, required)
                    : SetChildAlongAxis(*child, axis, start + (required - own) * alignment);
        }
        return;
    }
    Sizes total = Totals(axis);
    float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleShare = 0.0f;
    float surplus = size - total.preferred;
    if (surplus > 0.0f)
    {
        if (total.flexible == 0.0f)
        {
            // StartOffset adds the padding itself, so it is taken out of the total here.
            pos = StartOffset(axis, total.preferred - pad);
        }
        else
        {
            // Space per unit of flexible size: 300 available against 240 preferred, with shares
            // totalling 3, gives 20 per unit.
            flexibleShare = surplus / total.flexible;
        }
    }
    // Short of the preferred total, sizes shrink from preferred towards min.
    float minToPreferred = 1.0f;
    // Guards the division. With min 100, preferred 200 and 150 available the ratio is 0.5, so a
    // child of 40 to 80 gets 60; below the total min it stays at 0 and the children overflow.
    if (total.min != total.preferred)
    {
        minToPreferred = Clamp01((size - total.min) / (total.preferred - total.min));
    }
    for (RectTransform* child : children)
    {
        Sizes c = ChildSizes(*child, axis);
        float childSize = Lerp(c.min, c.preferred, minToPreferred) + c.flexible * flexibleShare;
        float own = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
        control ? SetChildAlongAxis(*child, axis, pos, childSize)
                : SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignment);
        // Advances by the slot, not the child's own size, so uncontrolled children keep the same
        // spacing rules.
        pos += childSize + spacing;
    }
}

} // namespace eng
