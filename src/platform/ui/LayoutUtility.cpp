/*
 * Resolves an element's sizes from two sources that its RectTransform links to: a live
 * LayoutElement is asked first, then a live LayoutGroup. Both are fetched through helpers that
 * turn a disabled or inactive component into null, so the size functions fall through to the next
 * source without testing for it themselves.
 */
#include "platform/ui/LayoutUtility.h"

#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace eng
{

namespace
{

// The element's LayoutElement / LayoutGroup when live, from the look-ups its RectTransform keeps.
const LayoutElement* LiveElement(const RectTransform& rect)
{
    const LayoutElement* element = rect.Linked().element;
    return element != nullptr && element->IsActiveAndEnabled() ? element : nullptr;
}

const LayoutGroup* LiveGroup(const RectTransform& rect)
{
    const LayoutGroup* group = rect.Linked().group;
    return group != nullptr && group->IsActiveAndEnabled() ? group : nullptr;
}

} // namespace

// A negative field means "not set". Zero counts as set, so a LayoutElement with a minimum of 0
// hides a group minimum of 40.
float LayoutUtility::GetMinSize(const RectTransform& rect, int axis)
{
    if (const LayoutElement* e = LiveElement(rect))
    {
        float value = axis == 0 ? e->minWidth : e->minHeight;
        if (value >= 0.0f)
        {
            return value;
        }
    }
    const LayoutGroup* group = LiveGroup(rect);
    return group != nullptr ? group->MinSize(axis) : 0.0f;
}

// The minimum is a floor under either source: with preferredWidth 50 and minWidth 80 the result is
// 80.
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis)
{
    float preferred = 0.0f;
    const LayoutElement* e = LiveElement(rect);
    // -1 stands for a missing element, so it takes the same path as an unset field.
    float set = e == nullptr ? -1.0f : (axis == 0 ? e->preferredWidth : e->preferredHeight);
    if (set >= 0.0f)
    {
        preferred = set;
    }
    else if (const LayoutGroup* group = LiveGroup(rect))
    {
        preferred = group->PreferredSize(axis);
    }
    return std::max(preferred, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis)
{
    if (const LayoutElement* e = LiveElement(rect))
    {
        float value = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (value >= 0.0f)
        {
            return value;
        }
    }
    const LayoutGroup* group = LiveGroup(rect);
    return group != nullptr ? group->FlexibleSize(axis) : 0.0f;
}

bool LayoutUtility::TakesPartInLayout(const Node& node)
{
    const RectTransform* rect = RectTransform::Of(node);
    if (!node.ActiveInHierarchy() || rect == nullptr)
    {
        return false;
    }
    // A disabled LayoutElement comes back as null here, so its ignoreLayout has no effect.
    const LayoutElement* e = LiveElement(*rect);
    return e == nullptr || !e->ignoreLayout;
}

} // namespace eng
