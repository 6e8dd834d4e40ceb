#pragma once
// Scales a canvas to the screen. With ScaleWithScreenSize the canvas keeps the reference
// resolution along the matched axis: matchWidthOrHeight 0 keeps the width, 1 the height, values
// in between blend the two in log space (so 0.5 on a screen twice as wide and half as tall as the
// reference keeps the scale at 1).

#include "platform/Math.h"
#include "platform/Node.h"

namespace eng
{

enum class ScaleMode
{
    ConstantPixelSize,
    ScaleWithScreenSize,
};

class CanvasScaler : public Component
{
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080.0f, 1920.0f}; // canvas units
    float matchWidthOrHeight = 0.0f;            // 0 = match width, 1 = match height
    float scaleFactor = 1.0f;                   // screen pixels per canvas unit, ConstantPixelSize only

    // Screen pixels per canvas unit for a screen of `screen` pixels; 1 for a degenerate screen.
    float ScaleFactorFor(Vec2 screen) const;
};

} // namespace eng
