#include "platform/ui/LayoutUtility.h"

#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace eng
{

namespace
{

const LayoutElement* LiveElement(const Node& node)
{
    const LayoutElement* element = node.GetComponent<LayoutElement>();
    return element != nullptr && element->IsActiveAndEnabled() ? element : nullptr;
}

const LayoutGroup* LiveGroup(const Node& node)
{
    const LayoutGroup* group = node.GetComponent<LayoutGroup>();
    return group != nullptr && group->IsActiveAndEnabled() ? group : nullptr;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis)
{
    const Node& node = rect.GetNode();
    if (const LayoutElement* e = LiveElement(node))
    {
        float value = axis == 0 ? e->minWidth : e->minHeight;
        if (value >= 0.0f)
        {
            return value;
        }
    }
    const LayoutGroup* group = LiveGroup(node);
    return group != nullptr ? group->MinSize(axis) : 0.0f;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis)
{
    const Node& node = rect.GetNode();
    float preferred = 0.0f;
    const LayoutElement* e = LiveElement(node);
    float set = e == nullptr ? -1.0f : (axis == 0 ? e->preferredWidth : e->preferredHeight);
    if (set >= 0.0f)
    {
        preferred = set;
    }
    else if (const LayoutGroup* group = LiveGroup(node))
    {
        preferred = group->PreferredSize(axis);
    }
    return std::max(preferred, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis)
{
    const Node& node = rect.GetNode();
    if (const LayoutElement* e = LiveElement(node))
    {
        float value = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (value >= 0.0f)
        {
            return value;
        }
    }
    const LayoutGroup* group = LiveGroup(node);
    return group != nullptr ? group->FlexibleSize(axis) : 0.0f;
}

bool LayoutUtility::TakesPartInLayout(const Node& node)
{
    if (!node.ActiveInHierarchy() || RectTransform::Of(node) == nullptr)
    {
        return false;
    }
    const LayoutElement* e = LiveElement(node);
    return e == nullptr || !e->ignoreLayout;
}

} // namespace eng
