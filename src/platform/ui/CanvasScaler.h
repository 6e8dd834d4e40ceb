#pragma once
// Scales a canvas to the screen. With ScaleWithScreenSize the canvas keeps the reference
// resolution along the matched axis: matchWidthOrHeight 0 keeps the width, 1 the height, values
// in between blend the two in log space (so 0.5 on a screen twice as wide and half as tall as the
// reference keeps the scale at 1).

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/ui/UiStamp.h"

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

    ~CanvasScaler() override { UiStamp::Bump(); }

protected:
    void OnAttach() override { UiStamp::Bump(); }
    void OnDestroy() override { UiStamp::Bump(); }

private:
    // The last answer with what it was worked out from: every look-up of the interface's layout
    // asks, and the screen and the settings seldom change.
    struct Answer
    {
        bool known = false;
        ScaleMode mode = ScaleMode::ScaleWithScreenSize;
        Vec2 screen;
        Vec2 reference;
        float match = 0.0f;
        float constant = 0.0f;
        float factor = 1.0f;
    };
    mutable Answer last;
    float WorkOut(Vec2 screen) const;
};

} // namespace eng
