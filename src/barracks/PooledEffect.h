#pragma once
// The effect base of muzzle flashes and bullet impacts. Each soldier level has its own flash and
// impact templates, so a pooled effect is only reused for the level that made it.

#include "platform/Node.h"

namespace game
{

class PooledEffect : public eng::Component
{
public:
    int level = 0; // soldier level index whose flash or impact this is
};

} // namespace game
