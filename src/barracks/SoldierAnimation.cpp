/*
 * Turns events from a model's clips into shots, sounds and trigger changes. A bullet event passes
 * its integer through the damage choice, takes a pooled bullet and launches it at soldierTarget,
 * which Soldier sets and clears as it aims. Whether a bullet may leave depends on the last trigger
 * the soldier recorded, so Soldier::TriggerAnimation has to run before the clip's events arrive.
 */
#include "barracks/SoldierAnimation.h"

#include "audio/AudioManager.h"
#include "barracks/ExplodingProjectile.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "core/Const.h"
#include "core/Util.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "targets/Target.h"

namespace game
{

void SoldierAnimation::OnAnimationEvent(const eng::AnimationEvent& animationEvent)
{
    const std::string& name = animationEvent.functionName;
    if (name == BULLET_EVENT)
    {
        BulletEvent(animationEvent.intParameter);
    }
    else if (name == END_FORCE_SHOOT_EVENT)
    {
        EndForceShootEvent();
    }
    else if (name == SPAWN_MUZZLE_EVENT)
    {
        SpawnMuzzle();
    }
}

// Going back to the aim trigger also replaces the soldier's recorded trigger, so IsShooting turns
// false until the next shot trigger.
void SoldierAnimation::EndForceShootEvent()
{
    if (soldier != nullptr && soldier->shootingTarget != nullptr)
    {
        soldier->TriggerAnimation(soldier->AimTrigger());
    }
}

bool SoldierAnimation::IsShooting() const
{
    // A model without a soldier or a spot has no posture to compare, so its bullets are let
    // through.
    if (soldier == nullptr || soldier->trainingSpot == nullptr)
    {
        return true;
    }
    const std::string& last = soldier->GetPreviousAnimationString();
    // Both names follow the posture of the current spot: at local z -0.5 only the crawling
    // triggers match, at -3 only the standing ones.
    return last == soldier->ShootTrigger() || last == soldier->ForceShootTrigger();
}

eng::Vec3 SoldierAnimation::MuzzlePosition() const
{
    return projectileStartPos != nullptr ? projectileStartPos->Position() : GetNode().Position();
}

// Soldier::FollowMovingTarget uses the same point, so the model turns towards what the bullets are
// aimed at.
eng::Vec3 SoldierAnimation::AimPoint(const Target& target)
{
    return target.myCollider != nullptr ? target.myCollider->WorldCenter() : target.GetNode().Position();
}

int SoldierAnimation::Level() const
{
    return soldier != nullptr ? soldier->soldierLevel : 0;
}

void SoldierAnimation::PlayShotSound(bool range) const
{
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlaySoldierShotSFX(Level(), range);
    }
}

void SoldierAnimation::SpawnMuzzleFlash() const
{
    if (soldierMuzzleVFX)
    {
        const eng::Node& at = projectileStartPos != nullptr ? *projectileStartPos : GetNode();
        ObjectPoolManager::Get().SpawnMuzzleFX(Level(), at, soldierMuzzleVFX);
    }
}

int SoldierAnimation::ShotDamage(int dmg) const
{
    const SoldierStand* stand = SoldierStand::TryGet();
    if (stand != nullptr && stand->IsTournamentRunning() && !Util::MarketingCaptureMode())
    {
        return bulletDamage;
    }
    return dmg;
}

ExplodingProjectile* SoldierAnimation::TakeBullet(int damage) const
{
    if (!soldierProjectileVFX)
    {
        return nullptr;
    }
    PooledProjectile* pooled =
        ObjectPoolManager::Get().SpawnSoldierBullet(Level(), damage, soldierProjectileVFX, onContactVFX, 0.0f);
    // The cast gives null for a missing bullet or another projectile type, so callers must check
    // the result.
    return dynamic_cast<ExplodingProjectile*>(pooled);
}

// Needs a non-null soldierTarget, which BulletEvent checks first.
void SoldierAnimation::Launch(ExplodingProjectile& bullet)
{
    const eng::Vec3 muzzle = MuzzlePosition();
    const eng::Vec3 targetPosition = AimPoint(*soldierTarget);
    const eng::Vec3 targetVelocity = soldierTarget->myRB != nullptr ? soldierTarget->myRB->velocity : eng::Vec3::Zero();
    const eng::Vec3 shot = (targetPosition - muzzle).Normalized() * projectileSpeed;
    const eng::Vec3 lead = Util::FirstOrderIntercept(GetEngine().random, muzzle, shot, projectileSpeed, targetPosition,
                                                     targetVelocity, gunAccuracy, false);
    // Normalizing keeps the speed independent of the distance to the lead point: direction (0, 0,
    // 1) at speed 10 gives velocity (0, 0, 10).
    const eng::Vec3 direction = (lead - muzzle).Normalized();
    eng::Node& node = bullet.GetNode();
    node.SetPosition(muzzle);
    node.SetRotation(eng::Quat::LookRotation(direction));
    bullet.previousPosition = muzzle;
    bullet.projectileSpeed = projectileSpeed;
    velocity = direction * projectileSpeed;
    if (bullet.thisRigidbody != nullptr)
    {
        bullet.thisRigidbody->velocity = velocity;
    }
}

void SoldierAnimation::BulletEvent(int dmg)
{
    if (soldierTarget == nullptr)
    {
        SpawnMuzzleFlash();
        PlayShotSound(false);
        return;
    }
    // Comes before the trigger check, so an event that arrives while the soldier only aims is
    // still heard, though it brings no flash or bullet.
    PlayShotSound(true);
    if (!IsShooting())
    {
        return;
    }
    ExplodingProjectile* bullet = TakeBullet(ShotDamage(dmg));
    SpawnMuzzleFlash();
    if (bullet != nullptr)
    {
        Launch(*bullet);
    }
}

} // namespace game
