/*
 * Works out the pixels per canvas unit for a screen size and remembers the last answer with all
 * its inputs. A new setting that affects the result must join both the comparison and Answer.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

namespace eng
{

float CanvasScaler::ScaleFactorFor(Vec2 screen) const
{
    // A NaN never compares equal, so a setting of NaN is worked out each time, as before.
    if (!last.known || last.mode != uiScaleMode || !(last.screen == screen) ||
        !(last.reference == referenceResolution) || last.match != matchWidthOrHeight || last.constant != scaleFactor)
    {
        last = {true, uiScaleMode, screen, referenceResolution, matchWidthOrHeight, scaleFactor, WorkOut(screen)};
    }
    return last.factor;
}

float CanvasScaler::WorkOut(Vec2 screen) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
    {
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    }
    // Keeps zero and negative sizes out of the division and the logarithm.
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
    {
        return 1.0f;
    }
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    // For a 2160 by 1920 screen against 1080 by 1920, the logs are 1 and 0; a match of 0.5 blends
    // them to 0.5, a factor of about 1.41.
    float logBlend = Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight));
    return std::exp2(logBlend);
}

} // namespace eng
