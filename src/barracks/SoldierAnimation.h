#pragma once
// The standard gun of a 3D soldier model. Events placed in the model's firing clips call it: each
// "BulletEvent" fires one bullet of the soldier's level from the pools at the soldier's target, led
// on a moving one, with a muzzle flash and the level's shot sound; "EndForceShootEvent" at the end of
// a force-shoot clip puts the soldier back into its aim. A stray shooting event while the soldier
// only aims fires nothing, so the bullets keep the rhythm of the payouts.

#include "barracks/Prefab.h"
#include "platform/Animator.h"
#include "platform/Math.h"
#include "platform/Node.h"

#include <string>

namespace game
{

class ExplodingProjectile;
class Soldier;
class Target;

class SoldierAnimation : public eng::Component, public eng::IAnimationEventHandler
{
public:
    static constexpr const char* BULLET_EVENT = "BulletEvent";
    static constexpr const char* END_FORCE_SHOOT_EVENT = "EndForceShootEvent";
    static constexpr const char* SPAWN_MUZZLE_EVENT = "SpawnMuzzle";

    std::string soldierName;
    std::string gunName;
    float gunAccuracy = 1.0f;
    Target* soldierTarget = nullptr;
    int bulletDamage = 1;
    Prefab soldierProjectileVFX;             // bullet template
    Prefab soldierMuzzleVFX;                 // muzzle-flash template
    Prefab onContactVFX;                     // impact template
    eng::Node* projectileStartPos = nullptr; // muzzle point; the model itself when unset
    Soldier* soldier = nullptr;
    float projectileSpeed = 10.0f;
    eng::Vec3 velocity; // of the last bullet

    void OnAnimationEvent(const eng::AnimationEvent& animationEvent) override;
    void EndForceShootEvent();
    // Whether the soldier's last trigger is a shot of its posture (a bullet may leave).
    bool IsShooting() const;

    // The muzzle point in the world.
    eng::Vec3 MuzzlePosition() const;
    // Where shots at a target go: the middle of its collider (its node stands on the ground).
    static eng::Vec3 AimPoint(const Target& target);

protected:
    virtual void BulletEvent(int dmg);
    virtual void SpawnMuzzle() {}

    // The shot sound of the soldier's level, on the range channel or the normal one.
    void PlayShotSound(bool range) const;
    void SpawnMuzzleFlash() const;
    // The damage a bullet carries: the clip's, or the soldier's own while a tournament runs.
    int ShotDamage(int dmg) const;
    // A bullet of the soldier's level from the pools, carrying `damage`; none without pools.
    ExplodingProjectile* TakeBullet(int damage) const;
    // Places the bullet at the muzzle and sends it at the target, led on a moving one; launchers
    // whose shots fly otherwise override it.
    virtual void Launch(ExplodingProjectile& bullet);
    int Level() const;
};

} // namespace game
