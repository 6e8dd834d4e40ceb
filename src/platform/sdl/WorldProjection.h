#pragma once
// Where the 3D world shows on the output, so interface placed in the world (world-space canvases
// such as floating income texts) can be drawn over it. The range renderer answers for the view it
// drew last.

#include "platform/Math.h"

#include <SDL.h>

namespace eng
{

class WorldProjection
{
public:
    virtual ~WorldProjection() = default;
    // The pixel (from the output's top-left) a world point shows at and the pixels one world unit
    // spans there; false when the point is behind the eye or nothing was drawn.
    virtual bool WorldToOutput(Vec3 world, Vec2& pixel, float& pixelsPerUnit) const = 0;
    // The part of the output (pixels) the world is drawn into; interface in the world stays inside it.
    virtual SDL_Rect WorldViewport() const = 0;
};

} // namespace eng
