/*
 * SpawnMuzzle gives one flash and sound per call, while each BulletEvent with a target takes one
 * projectile, if available, and launches it.
 */
#include "barracks/SoldierShotgunAnimation.h"

#include "barracks/ExplodingProjectile.h"

namespace game
{

void SoldierShotgunAnimation::SpawnMuzzle()
{
    SpawnMuzzleFlash();
    PlayShotSound(soldierTarget != nullptr);
}

void SoldierShotgunAnimation::BulletEvent(int dmg)
{
    if (soldierTarget == nullptr)
    {
        return;
    }
    if (ExplodingProjectile* pellet = TakeBullet(ShotDamage(dmg)))
    {
        Launch(*pellet);
    }
}

} // namespace game
