#pragma once
// Base of everything the interface draws (Image, RawImage, Text). A graphic is a ray cast target
// when it is active and enabled, raycastTarget is set, its node is interface (see Canvas.h) and
// no Mask, RectMask2D or CanvasGroup above it rejects the point.

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/ui/CanvasGroup.h"

namespace eng
{

class Canvas;
class RectTransform;

class Graphic : public Component
{
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied into `color` when drawing; driven by a Button's colour transition, so tweens of
    // `color` and the pressed tint do not fight.
    Color tint = Color::White();

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;
    // The colour to draw: color × tint × the alpha of enclosing CanvasGroups.
    Color DrawColor() const;

private:
    // The groups above, looked up once rather than every time the renderer draws this.
    mutable CanvasGroupChain groups;
};

} // namespace eng
