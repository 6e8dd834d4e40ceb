#include "barracks/SoldierGrenadeLauncherAnimation.h"

#include "barracks/ExplodingProjectile.h"
#include "core/Util.h"
#include "targets/Target.h"

namespace game
{

void SoldierGrenadeLauncherAnimation::Launch(ExplodingProjectile& shell)
{
    const eng::Vec3 aimedAt = soldierTarget->GetNode().Position();
    const eng::Vec3 muzzle = MuzzlePosition();
    shell.GetNode().SetPosition(muzzle);
    shell.previousPosition = muzzle;
    // Staged footage keeps the arc but not the shell's grenade flag.
    shell.LaunchGrenade(aimedAt);
    if (Util::MarketingCaptureMode())
    {
        shell.grenadeLaucher = false;
    }
}

} // namespace game
