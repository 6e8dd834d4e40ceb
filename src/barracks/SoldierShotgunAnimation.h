#pragma once
// A shotgun: the clip shows one flash and sound per blast ("SpawnMuzzle") and fires several pellets
// with it, one per "BulletEvent", without the aim check of the standard gun.

#include "barracks/SoldierAnimation.h"

namespace game
{

class SoldierShotgunAnimation : public SoldierAnimation
{
protected:
    void BulletEvent(int dmg) override;
    void SpawnMuzzle() override;
};

} // namespace game
