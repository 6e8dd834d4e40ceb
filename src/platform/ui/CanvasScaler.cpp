#include "platform/ui/CanvasScaler.h"

#include <cmath>

namespace eng
{

float CanvasScaler::ScaleFactorFor(Vec2 screen) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
    {
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    }
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
    {
        return 1.0f;
    }
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    float logBlend = Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight));
    return std::exp2(logBlend);
}

} // namespace eng
