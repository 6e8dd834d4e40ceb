/*
 * Carries a range target through registration, damage, fall and return. A bullet's collision goes
 * through OnProjectileHit to SetHealth, which calls Die once health is used up; Die switches the
 * target off with SetTargetState and starts the timed return that ends in Revive. SetTargetState
 * keeps the alive flag and the collider in step and, on going down, passes the aiming soldiers on.
 * A tournament cancels a pending return, and its end goes straight to Revive.
 */
#include "targets/Target.h"

#include "barracks/PooledProjectile.h"
#include "barracks/Soldier.h"
#include "core/Const.h"
#include "core/GameLog.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "platform/Animator.h"
#include "platform/NodeTweens.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "targets/TargetManager.h"

#include <algorithm>

namespace game
{

namespace
{
bool Contains(const std::vector<Target*>& list, const Target* target)
{
    return std::find(list.begin(), list.end(), target) != list.end();
}
} // namespace

void Target::Awake()
{
    health = 1;
    originPos = GetNode().localPosition;
    soldiersTaggeting.reserve(AIMING_ROOM); // the first soldiers to aim here allocate nothing
    Register();
    FindPhysicsParts();
    TriggerAnimation(Const::TARGET_TRIGGER_ANIMATION_TARGETSPAWN_PARAMETER);
}

void Target::OnDestroy()
{
    TargetManager* manager = TargetManager::TryGet();
    if (manager == nullptr)
    {
        return;
    }
    // These lists hold plain pointers, so the target must leave all of them or a later walk would
    // reach a destroyed object. Erasing from a list it is not on does nothing.
    for (std::vector<Target*>* list : {&manager->targetExistsList, &manager->targetAliveList,
                                       &manager->spawnedEnviromentOneTargets, &manager->spawnedEnviromentTwoTargets})
    {
        std::erase(*list, this);
    }
}

void Target::Register()
{
    TargetManager* manager = TargetManager::TryGet();
    if (manager == nullptr)
    {
        return;
    }
    if (!Contains(manager->targetAliveList, this))
    {
        manager->JoinTargetList(this);
    }
    // The exists list also guards the environment lists: a repeated call returns here, so the
    // target is not entered twice. Environments 0 and 1 share the first list.
    if (Contains(manager->targetExistsList, this))
    {
        return;
    }
    manager->targetExistsList.push_back(this);
    auto* player = Player::TryGet();
    const int enviroment = player != nullptr ? player->enviromentInUse : 0;
    if (enviroment == 0 || enviroment == 1)
    {
        manager->spawnedEnviromentOneTargets.push_back(this);
    }
    else if (enviroment == 2)
    {
        manager->spawnedEnviromentTwoTargets.push_back(this);
    }
}

void Target::FindPhysicsParts()
{
    myCollider = GetNode().GetComponent<eng::Collider>();
    // A body assigned beforehand is kept, while the collider is looked up on every call.
    if (myRB == nullptr)
    {
        myRB = GetNode().GetComponent<eng::Rigidbody>();
    }
}

void Target::SetHealth(int value)
{
    // Keeps Die from running twice for one fall. With health 1, a bullet of damage 1 gives 0 and
    // the target falls; a second bullet finds health 0 and stops here until health is restored.
    if (health < 1)
    {
        return;
    }
    health = value;
    if (value <= 0)
    {
        Die();
    }
}

void Target::OnCollisionEnter(const eng::Collision& collision)
{
    // Only the soldiers' bullets do damage; anything else bumping into the target is ignored.
    const auto* projectile = collision.node != nullptr ? collision.node->GetComponent<PooledProjectile>() : nullptr;
    if (projectile != nullptr)
    {
        OnProjectileHit(projectile->DamageValue());
    }
}

void Target::OnProjectileHit(int damage)
{
    if (Util::MarketingCaptureMode())
    {
        return;
    }
    SetHealth(health - damage);
}

void Target::BecomeTargetOf(Soldier* soldier)
{
    isTargetted = true;
    soldiersTaggeting.push_back(soldier);
}

void Target::ClearBeingTargetted()
{
    soldiersTaggeting.clear();
    isTargetted = false;
}

void Target::SetTargetState(bool state)
{
    // Changed before any soldier is passed on, so code that runs during the walk already sees this
    // target as down.
    isAlive = state;
    if (myCollider != nullptr)
    {
        myCollider->SetEnabled(state);
    }
    TargetManager* manager = TargetManager::TryGet();
    if (state)
    {
        if (manager != nullptr)
        {
            manager->AnnounceIfAvailable(this);
        }
        return;
    }
    // Copy: a soldier taking a new target may end up in this list again while it is walked. The
    // copy goes into a buffer all targets share (a list of its own should a target go down
    // meanwhile), so a target going down allocates nothing.
    static std::vector<Soldier*> aimingCopy;
    static bool walkingAiming = false;
    std::vector<Soldier*> nested;
    std::vector<Soldier*>& aiming = walkingAiming ? nested : aimingCopy;
    aiming.assign(soldiersTaggeting.begin(), soldiersTaggeting.end());
    // Noted before the flag is raised, to tell the first call from a nested one. A nested call
    // writes true back at the end, so the shared buffer stays reserved until the outermost walk is
    // over.
    const bool outermost = !walkingAiming;
    walkingAiming = true;
    for (Soldier* soldier : aiming)
    {
        // Only those still aiming here: one called back and sent out again is listed from its
        // last trip, and takes its target when it arrives.
        if (soldier == nullptr || !soldier->IsTraining() || soldier->ShootingTarget() != this)
        {
            continue;
        }
        // Asked anew for each soldier. With no target left the soldier cheers and turns idle, and
        // the null is still handed over below so that it stops aiming here.
        Target* next = manager != nullptr ? manager->GetAvailableTarget() : nullptr;
        if (next == nullptr)
        {
            soldier->TriggerAnimation(Const::SOLDIER_TRIGGER_ANIMATION_CELEBRATION_PARAMTER);
            soldier->isIdle = true;
        }
        soldier->SetShootingTarget(next);
    }
    walkingAiming = !outermost;
    ClearBeingTargetted();
    if (manager != nullptr)
    {
        manager->LeaveTargetList(this);
    }
}

void Target::TriggerAnimation(const std::string& animParameter)
{
    if (targetAnimator == nullptr)
    {
        Log(GetNode().name + " is missing animator , so there is no animator playing");
        return;
    }
    if (!lastAnimationParameter.empty())
    {
        // An animator trigger stays set until a transition uses it, so an unused earlier one could
        // otherwise play after the new one.
        targetAnimator->ResetTrigger(lastAnimationParameter);
    }
    targetAnimator->SetTrigger(animParameter);
    lastAnimationParameter = animParameter;
}

void Target::StopTweens()
{
    eng::DOKill(GetNode());
}

void Target::Die()
{
    SetTargetState(false);
    // This only starts the countdown, so the fall animation below plays while it runs.
    Respawn();
    StopTweens();
    TriggerAnimation(Const::TARGET_TRIGGER_ANIMATION_TARGETDESTROY_PARAMETER);
}

void Target::Respawn()
{
    respawnRoutine = StartRoutine(RespawnTask());
}

eng::Routine Target::RespawnTask()
{
    co_await eng::WaitSeconds(respawnInterval);
    // Emptied as soon as the wait is over, so a later tournament does not try to stop a routine
    // that has finished.
    respawnRoutine = {};
    TargetManager* manager = TargetManager::TryGet();
    // The target stays down here and is revived by OnEndTournamentEvent, with no further interval
    // to wait.
    if (manager == nullptr || manager->IsTournamentOn())
    {
        co_return;
    }
    if (!Contains(manager->targetAliveList, this))
    {
        // Listed before Revive announces the target and raises the respawn event.
        manager->JoinTargetList(this);
    }
    Revive();
}

void Target::Revive()
{
    health = 1;
    SetTargetState(true);
    GetNode().localPosition = originPos;
    if (auto* targets = TargetManager::TryGet())
    {
        targets->RaiseTargetRespawnedEvent();
    }
    TriggerAnimation(Const::TARGET_TRIGGER_ANIMATION_TARGETSPAWN_PARAMETER);
}

void Target::DisableMe()
{
    OnTournamentEvent();
}

void Target::EnableMe()
{
    OnEndTournamentEvent();
}

void Target::OnTournamentEvent()
{
    SetTargetState(false);
    StopTweens();
    TriggerAnimation(Const::TARGET_TRIGGER_ANIMATION_TARGETDESTROY_PARAMETER);
    // Without this the old countdown would run on. A target shot 4 seconds before a tournament,
    // with an interval of 10, would reach its end 6 seconds in, and if the tournament were already
    // over by then it would be revived a second time.
    if (respawnRoutine.Valid())
    {
        StopRoutine(respawnRoutine);
        respawnRoutine = {};
    }
}

void Target::OnEndTournamentEvent()
{
    Revive();
}

void Target::PostTourRespawn()
{
    Revive();
}

} // namespace game
