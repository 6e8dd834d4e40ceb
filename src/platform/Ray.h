#pragma once
// A half-line in world space: from `origin` along `direction` (unit length when built by the engine).

#include "platform/Math.h"

namespace eng
{

struct Ray
{
    Vec3 origin;
    Vec3 direction = Vec3::Forward();

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace eng
