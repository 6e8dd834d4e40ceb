#pragma once
// An animal board of a swap group. Unlike a bottle it starts with its health set, and after a
// tournament the member chosen to stand joins the alive list itself.

#include "targets/BottleTarget.h"

namespace game
{

class AnimalTarget : public BottleTarget
{
public:
    void PostTourRespawn() override;

protected:
    void Awake() override;
};

} // namespace game
