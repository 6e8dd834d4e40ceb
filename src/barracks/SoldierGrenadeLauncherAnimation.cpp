#include "barracks/SoldierGrenadeLauncherAnimation.h"

#include "barracks/ExplodingProjectile.h"
#include "core/Util.h"
#include "targets/Target.h"

namespace game
{

void SoldierGrenadeLauncherAnimation::BulletEvent(int dmg)
{
    if (soldierTarget == nullptr)
    {
        SpawnMuzzleFlash();
        PlayShotSound(false);
        return;
    }
    PlayShotSound(true);
    if (!IsShooting())
    {
        return;
    }
    ExplodingProjectile* shell = TakeBullet(ShotDamage(dmg));
    SpawnMuzzleFlash();
    if (shell == nullptr)
    {
        return;
    }
    const eng::Vec3 aimedAt = soldierTarget->GetNode().Position();
    const eng::Vec3 muzzle = MuzzlePosition();
    shell->GetNode().SetPosition(muzzle);
    shell->previousPosition = muzzle;
    // Staged footage keeps the arc but not the shell's grenade flag.
    shell->LaunchGrenade(aimedAt);
    if (Util::MarketingCaptureMode())
    {
        shell->grenadeLaucher = false;
    }
}

} // namespace game
