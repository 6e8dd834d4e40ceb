/*
 * Handles one member's fall and its timed return. Die takes it down and passes the turn to the
 * swapper; SwapIn starts RespawnTask, which waits, joins the alive list and revives the member.
 * Both return steps give up while a tournament runs.
 */
#include "targets/BottleTarget.h"

#include "core/Const.h"
#include "targets/TargetManager.h"
#include "targets/TargetSwapper.h"

#include <algorithm>

namespace game
{

void BottleTarget::Awake()
{
    health = 1;
    originPos = GetNode().localPosition;
}

void BottleTarget::Init()
{
    health = 1;
    originPos = GetNode().localPosition;
    TargetManager* manager = TargetManager::TryGet();
    if (manager != nullptr && std::find(manager->targetExistsList.begin(), manager->targetExistsList.end(), this) ==
                                  manager->targetExistsList.end())
    {
        // Added only when absent, so a repeated Init does not list the member twice.
        manager->targetExistsList.push_back(this);
    }
    FindPhysicsParts();
}

const char* BottleTarget::DestroyTrigger()
{
    return Const::TARGET_TRIGGER_ANIMATION_TARGETDESTROY_PARAMETER;
}

void BottleTarget::Die()
{
    SetTargetState(false);
    StopTweens();
    if (swapper != nullptr)
    {
        swapper->Swap();
    }
    TriggerAnimation(DestroyTrigger());
}

void BottleTarget::SwapIn()
{
    if (auto* targets = TargetManager::TryGet(); targets != nullptr && targets->IsTournamentOn())
    {
        return;
    }
    respawnRoutine = StartRoutine(RespawnTask());
}

eng::Routine BottleTarget::RespawnTask()
{
    co_await eng::WaitSeconds(respawnInterval);
    respawnRoutine = {};
    TargetManager* manager = TargetManager::TryGet();
    // Checked again because a tournament may have begun during the wait.
    if (manager == nullptr || manager->IsTournamentOn())
    {
        co_return;
    }
    // A member already listed must not join a second time.
    if (std::find(manager->targetAliveList.begin(), manager->targetAliveList.end(), this) ==
        manager->targetAliveList.end())
    {
        manager->JoinTargetList(this);
    }
    Revive();
}

void BottleTarget::PostTourRespawn()
{
    Revive();
}

} // namespace game
