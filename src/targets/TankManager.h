#pragma once
// Holds the way points the tank carriers drive along, shared by every carrier on the range.

#include "core/Manager.h"
#include "platform/Math.h"

#include <array>

namespace game
{

class TankManager : public Manager<TankManager>
{
public:
    static constexpr std::size_t WAY_POINTS = 8;
    std::array<eng::Vec3, WAY_POINTS> tankPath{}; // in the carriers' parent space
};

} // namespace game
