/*
 * Turns an image's fill settings into a polygon. FillPolygon picks nothing, the full quad or a
 * partial shape, and the helpers build that shape as 0..1 coordinates in the unit square. Those
 * coordinates serve as the texture coordinates and are then scaled into the rectangle, so both
 * lists match point for point.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace eng
{

namespace
{

// Where a ray from the centre of the unit square at `degrees` leaves it.
Vec2 SquareEdgePoint(float degrees)
{
    float rad = degrees * DEG2RAD;
    Vec2 d{std::cos(rad), std::sin(rad)};
    // Stretches the direction until its larger component is 0.5: at 45° this gives the corner (1,
    // 1). Sine and cosine are never both zero, so the division holds.
    float reach = 0.5f / std::fmax(std::fabs(d.x), std::fabs(d.y));
    return Vec2{0.5f, 0.5f} + d * reach;
}

float StartAngle(int origin)
{
    switch (static_cast<Origin360>(origin))
    {
    case Origin360::Right:
        return 0.0f;
    case Origin360::Top:
        return 90.0f;
    case Origin360::Left:
        return 180.0f;
    case Origin360::Bottom:
    default:
        return 270.0f;
    }
}

// Pie slice of the unit square between two angles (lo < hi), counter-clockwise.
void RadialSlice(float lo, float hi, std::vector<Vec2>& uv)
{
    uv.push_back({0.5f, 0.5f});
    uv.push_back(SquareEdgePoint(lo));
    // Corners sit at 45° + k·90°; take the ones strictly inside (lo, hi).
    for (float corner = std::floor((lo - 45.0f) / 90.0f) * 90.0f + 45.0f; corner < hi; corner += 90.0f)
    {
        // The first candidate can lie at or below lo; skipping it avoids repeating the edge point.
        // For 90 to 270 the loop tries 45, 135 and 225 and keeps the last two.
        if (corner > lo)
        {
            uv.push_back(SquareEdgePoint(corner));
        }
    }
    uv.push_back(SquareEdgePoint(hi));
}

void UnitFill(const Image& image, float amount, std::vector<Vec2>& uv)
{
    if (image.fillMethod == FillMethod::Radial360)
    {
        float start = StartAngle(image.fillOrigin);
        float sweep = amount * 360.0f;
        // Clockwise filling runs backwards from the start angle, so the ends swap to keep lo below
        // hi. A quarter from the top covers 0 to 90.
        RadialSlice(image.fillClockwise ? start - sweep : start, image.fillClockwise ? start : start + sweep, uv);
        return;
    }
    bool vertical = image.fillMethod == FillMethod::Vertical;
    bool fromFar = image.fillOrigin == 1; // right or top
    float lo = fromFar ? 1.0f - amount : 0.0f;
    float hi = fromFar ? 1.0f : amount;
    if (vertical)
    {
        uv = {{0.0f, lo}, {1.0f, lo}, {1.0f, hi}, {0.0f, hi}};
    }
    else
    {
        uv = {{lo, 0.0f}, {hi, 0.0f}, {hi, 1.0f}, {lo, 1.0f}};
    }
}

} // namespace

void Image::FillPolygon(const Rect& rect, std::vector<Vec2>& points, std::vector<Vec2>& uv) const
{
    points.clear();
    uv.clear();
    float amount = FillFraction();
    if (amount <= 0.0f)
    {
        return;
    }
    if (amount >= 1.0f)
    {
        // A full circle through RadialSlice would repeat its first edge point at the end, so a
        // full fill uses the plain quad.
        uv = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    }
    else
    {
        UnitFill(*this, amount, uv);
    }
    points.reserve(uv.size());
    for (Vec2 t : uv)
    {
        points.push_back({rect.x + t.x * rect.width, rect.y + t.y * rect.height});
    }
}

} // namespace eng
