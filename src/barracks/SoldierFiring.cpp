// The soldier's 3D model on the range: its animator's speed, its triggers and posture, the target
// it aims at and how it turns to it. The shots themselves come from the model's firing component,
// called by the events of its clips.

#include "barracks/Barracks.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierAnimation.h"
#include "barracks/SoldierSpot.h"
#include "core/Const.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/physics/Rigidbody.h"
#include "targets/MovingTarget.h"
#include "targets/Target.h"
#include "targets/TargetManager.h"

namespace game
{

namespace
{
// How long the model takes to turn to a target, and to the front for a tournament, seconds.
constexpr float TURN_DURATION = 0.5f;
constexpr float FRONT_TURN_DURATION = 0.25f;
// The playback speed while the fire-rate boost is on, over the time multiplier.
constexpr float BOOSTED_SPEED = 1.5f;

float AdBoost()
{
    return Player::Get().adBoostedTimeScaleMultiplyer;
}
} // namespace

float Soldier::TimeMultiplyer()
{
    return Barracks::Get().timeMultiplyer;
}

// ---- the model ----

void Soldier::SetSpawned3DPrefab(eng::Node* model)
{
    spawned3DPrefab = model;
    if (model == nullptr)
    {
        SetShootingTarget(nullptr);
        soldierAnimator = nullptr;
        soldierAnimation = nullptr;
        return;
    }
    AttachModel(*model);
}

void Soldier::AttachModel(eng::Node& model)
{
    soldierAnimator = model.GetComponentInChildren<eng::Animator>(true);
    if (soldierAnimator == nullptr)
    {
        return;
    }
    if (!Util::MarketingCaptureMode())
    {
        soldierAnimator->speed = TimeMultiplyer() * (AdBoost() > 1.0f ? BOOSTED_SPEED : 1.0f);
    }
    soldierAnimation = model.GetComponentInChildren<SoldierAnimation>(true);
    if (soldierAnimation != nullptr)
    {
        soldierAnimation->soldier = this;
        soldierAnimation->bulletDamage = bulletDamage;
    }
}

void Soldier::Instance_onTimeMultiplyerChange(float value)
{
    if (soldierAnimator != nullptr)
    {
        soldierAnimator->speed = AdBoost() * value;
    }
}

void Soldier::Instance_onAdBoostTimeScaleChange(float value)
{
    if (soldierAnimator != nullptr)
    {
        soldierAnimator->speed = TimeMultiplyer() * value;
    }
}

// ---- triggers and posture ----

bool Soldier::IsCrawling() const
{
    return trainingSpot != nullptr && trainingSpot->GetNode().localPosition.z > -1.0f;
}

const char* Soldier::AimTrigger() const
{
    return IsCrawling() ? Const::SOLDIER_TRIGGER_ANIMATION_CRAWLING_AIMMING_PARAMTER
                        : Const::SOLDIER_TRIGGER_ANIMATION_AIMMING_PARAMTER;
}

const char* Soldier::ShootTrigger() const
{
    return IsCrawling() ? Const::SOLDIER_TRIGGER_ANIMATION_CRAWLING_PARAMTER
                        : Const::SOLDIER_TRIGGER_ANIMATION_SHOOTING_PARAMTER;
}

const char* Soldier::ForceShootTrigger() const
{
    return IsCrawling() ? Const::SOLDIER_TRIGGER_ANIMATION_FORCE_CRAWLSHOOT_PARAMTER
                        : Const::SOLDIER_TRIGGER_ANIMATION_FORCESHOOT_PARAMTER;
}

void Soldier::TriggerAnimation(const std::string& name)
{
    if (soldierAnimator == nullptr)
    {
        return;
    }
    dancing = name == Const::SOLDIER_TRIGGER_ANIMATION_CELEBRATION_PARAMTER;
    soldierAnimator->ResetTrigger(previousAnimationString);
    previousAnimationString = name;
    soldierAnimator->SetTrigger(name);
}

void Soldier::TriggerAimming()
{
    if (spawned3DPrefab != nullptr)
    {
        eng::DOKill(*spawned3DPrefab);
        eng::DOLookAt(*spawned3DPrefab, eng::Vec3::Forward(), FRONT_TURN_DURATION, eng::AxisConstraint::Y);
    }
    TriggerAnimation(AimTrigger());
}

// ---- the target ----

void Soldier::SetShootingTarget(Target* target)
{
    if (followMovingTargetRoutine.Valid())
    {
        StopRoutine(followMovingTargetRoutine);
        followMovingTargetRoutine = {};
    }
    stopLooking = true;
    if (target == nullptr)
    {
        if (shootingTarget != nullptr && soldierAnimation != nullptr)
        {
            soldierAnimation->soldierTarget = nullptr;
        }
        shootingTarget = nullptr;
        return;
    }
    if (soldierAnimation != nullptr)
    {
        soldierAnimation->soldierTarget = target;
    }
    if (spawned3DPrefab != nullptr)
    {
        eng::DOKill(*spawned3DPrefab);
    }
    shootingTarget = target;
    target->BecomeTargetOf(this);
    // A moving target is followed with a lead; any other is faced once.
    if (auto* moving = dynamic_cast<MovingTarget*>(target))
    {
        LookAtTarget(moving);
    }
    else
    {
        RotateToTarget();
    }
}

void Soldier::RotateToTarget()
{
    if (!Util::MarketingCaptureMode())
    {
        TriggerAnimation(AimTrigger());
    }
    if (spawned3DPrefab != nullptr && shootingTarget != nullptr)
    {
        TurnModelTowards(shootingTarget->GetNode().Position(), TURN_DURATION);
    }
}

void Soldier::TurnModelTowards(eng::Vec3 point, float duration)
{
    eng::DOLookAt(*spawned3DPrefab, point, duration, eng::AxisConstraint::Y).SetEase(eng::Ease::Linear);
}

void Soldier::LookAtTarget(MovingTarget* target)
{
    stopLooking = false;
    followMovingTargetRoutine = StartRoutine(FollowMovingTarget(target));
}

eng::Routine Soldier::FollowMovingTarget(MovingTarget* target)
{
    TriggerAnimation(AimTrigger());
    co_await eng::WaitSeconds(TURN_DURATION);
    while (!stopLooking && target->isAlive && spawned3DPrefab != nullptr)
    {
        const float speed = soldierAnimation != nullptr ? soldierAnimation->projectileSpeed : 10.0f;
        const eng::Vec3 muzzle =
            soldierAnimation != nullptr ? soldierAnimation->MuzzlePosition() : spawned3DPrefab->Position();
        const eng::Vec3 targetPosition = SoldierAnimation::AimPoint(*target);
        const eng::Vec3 targetVelocity = target->myRB != nullptr ? target->myRB->velocity : eng::Vec3::Zero();
        const eng::Vec3 shot = (targetPosition - muzzle).Normalized() * speed;
        const eng::Vec3 lead = Util::FirstOrderIntercept(GetEngine().random, muzzle, shot, speed, targetPosition,
                                                         targetVelocity, 1.0f, false);
        TurnModelTowards(lead, TURN_DURATION);
        co_await eng::WaitFrame();
    }
    followMovingTargetRoutine = {};
}

// Told of every target that stands; only a soldier idle on its spot takes one. A soldier still
// walking up chooses when it arrives, so it never aims twice.
void Soldier::Instance_targetRespawn()
{
    if (!isTraining || !isIdle || isWalking)
    {
        return;
    }
    if (Target* target = TargetManager::Get().GetAvailableTarget())
    {
        isIdle = false;
        SetShootingTarget(target);
    }
}

} // namespace game
