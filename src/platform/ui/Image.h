#pragma once
// A sprite drawn in the element's rectangle. Sprites are named by id; the renderer resolves them.
// fillAmount is kept as written (tweens write it directly); FillFraction() is the clamped value
// the renderer uses.

#include "platform/ui/Graphic.h"
#include "platform/ui/UiGeometry.h"

#include <string>
#include <vector>

namespace eng
{

enum class ImageType
{
    Simple,
    Sliced, // nine-slice with the sprite's borders
    Tiled,
    Filled,
};

enum class FillMethod
{
    Horizontal,
    Vertical,
    Radial360,
};

// fillOrigin values per method.
enum class OriginHorizontal
{
    Left = 0,
    Right = 1,
};
enum class OriginVertical
{
    Bottom = 0,
    Top = 1,
};
enum class Origin360
{
    Bottom = 0,
    Right = 1,
    Top = 2,
    Left = 3,
};

class Image : public Graphic
{
public:
    std::string sprite;         // sprite id; empty draws a plain rectangle of `color`
    std::string overrideSprite; // shown instead of `sprite` when set (button sprite swaps)
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f; // 0..1
    bool fillClockwise = true;
    bool fillCenter = true; // sliced: draw the middle
    bool preserveAspect = false;

    const std::string& ActiveSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
    void SetFillAmount(float value) { fillAmount = Clamp01(value); }
    float FillFraction() const { return type == ImageType::Filled ? Clamp01(fillAmount) : 1.0f; }

    // The visible part of a Filled image as a convex-or-fan polygon in local coordinates of
    // `rect`, counter-clockwise; `uv` gets the matching 0..1 texture coordinates. Other image
    // types give the whole rectangle. Empty when nothing is filled.
    void FillPolygon(const Rect& rect, std::vector<Vec2>& points, std::vector<Vec2>& uv) const;
};

} // namespace eng
