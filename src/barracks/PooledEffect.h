#pragma once
// The effect base of muzzle flashes and bullet impacts. Each soldier level has its own flash and
// impact templates, so a pooled effect is only reused for the level that made it.

#include "platform/Node.h"

namespace game
{

class PooledEffect : public eng::Component
{
public:
    int level = 0;           // soldier level index whose flash or impact this is
    float timer = 0.0f;      // seconds shown since it was last handed out
    float deathtimer = 1.0f; // seconds it shows before it goes back to its pool
};

} // namespace game
