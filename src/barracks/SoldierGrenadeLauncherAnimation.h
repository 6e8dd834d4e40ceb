#pragma once
// A grenade launcher: each shot lobs a shell along an arc to where the target stood when it fired,
// where the shell bursts into an impact and goes back to its pool.

#include "barracks/SoldierAnimation.h"

namespace game
{

class SoldierGrenadeLauncherAnimation : public SoldierAnimation
{
protected:
    // The shot itself is the gun's; only the shell's flight differs.
    void Launch(ExplodingProjectile& shell) override;
};

} // namespace game
