/*
 * Resolves a graphic's rectangle and canvas from its node, with no canvas when the node has no
 * RectTransform, and mixes its draw colour, where enclosing groups scale alpha alone.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace eng
{

RectTransform* Graphic::GetRectTransform() const
{
    return RectTransform::Of(GetNode());
}

Canvas* Graphic::GetCanvas() const
{
    const RectTransform* rt = GetRectTransform();
    return rt != nullptr ? rt->GetCanvas() : nullptr;
}

Color Graphic::DrawColor() const
{
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    c.a *= groups.Alpha(GetNode());
    return c;
}

} // namespace eng
