#pragma once
// A round plate of a swap group: like a bottle, but it falls one of two ways.

#include "targets/BottleTarget.h"

namespace game
{

class RoundTarget : public BottleTarget
{
protected:
    const char* DestroyTrigger() override;
};

} // namespace game
