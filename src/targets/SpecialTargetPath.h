#pragma once
// The way points a special target runs along in one range environment (its parent's space).

#include "platform/Math.h"

#include <vector>

namespace game
{

struct SpecialTargetPath
{
    static constexpr std::size_t DEFAULT_POINTS = 10;
    std::vector<eng::Vec3> path = std::vector<eng::Vec3>(DEFAULT_POINTS);
};

} // namespace game
