/*
 * Sizes a node's rectangle to the minimum or preferred size of its content, separately for each
 * axis. While enabled it is registered for layout with the engine's pointer, and Rebuild does the
 * work.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/Engine.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace eng
{

void ContentSizeFitter::OnEnable()
{
    GetEngine().pointer.RegisterLayout(*this);
}

void ContentSizeFitter::OnDisable()
{
    GetEngine().pointer.UnregisterLayout(*this);
}

void ContentSizeFitter::Rebuild()
{
    // The look-up is repeated only after the stamp moves; a null result is kept too.
    if (ownRectStamp != UiStamp::Current())
    {
        ownRectStamp = UiStamp::Current();
        ownRect = RectTransform::Of(GetNode());
    }
    RectTransform* rect = ownRect;
    if (rect == nullptr)
    {
        return;
    }
    // Setting the same size again changes nothing, so this is safe to run every frame.
    for (int axis = 0; axis < 2; ++axis)
    {
        FitMode fit = axis == 0 ? horizontalFit : verticalFit;
        if (fit == FitMode::Unconstrained)
        {
            continue;
        }
        // Width is set before height is measured, so a height that depends on the width sees the
        // new one.
        float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                             : LayoutUtility::GetPreferredSize(*rect, axis);
        rect->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
    }
}

} // namespace eng
