/*
 * Keeps one member of a target group standing and hides the rest. Start puts up the first member;
 * after that RandomMember makes the choice, whether for Swap, a return to the group's environment
 * or the end of a tournament. targetActive and routine are the shared state: they name the member
 * in play and its pending return, and PutAway uses both to take the group down. The group also
 * enters its members in TargetManager's lists, which is how soldiers and tournaments reach them.
 */
#include "targets/TargetSwapper.h"

#include "core/Const.h"
#include "core/GameManager.h"
#include "economy/Player.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "targets/BottleTarget.h"
#include "targets/SwappableTargets.h"
#include "targets/Target.h"
#include "targets/TargetManager.h"

#include <algorithm>

namespace game
{

namespace
{
void AddOnce(std::vector<Target*>& list, Target* target)
{
    if (std::find(list.begin(), list.end(), target) == list.end())
    {
        list.push_back(target);
    }
}
} // namespace

void TargetSwapper::Start()
{
    for (Target* member : swappables)
    {
        // The group's own pace for every member, not only the first one's.
        member->respawnInterval = MEMBER_RESPAWN_INTERVAL;
        if (auto* bottle = dynamic_cast<BottleTarget*>(member))
        {
            bottle->swapper = this;
        }
    }
    if (!swappables.empty())
    {
        Target* first = swappables.front();
        if (auto* swappable = dynamic_cast<SwappableTargets*>(first))
        {
            swappable->Init();
        }
        targetActive = first;
        first->TriggerAnimation(Const::TARGET_TRIGGER_ANIMATION_TARGETSPAWN_PARAMETER);
        // Only the standing member joins the alive list, so soldiers are not sent to a hidden one.
        if (auto* targets = TargetManager::TryGet())
        {
            targets->JoinTargetList(first);
        }
        first->SetTargetState(true);
        for (Target* other : swappables)
        {
            if (other != first)
            {
                other->TriggerAnimation(Const::TARGET_TRIGGER_ANIMATION_TARGETHIDE_PARAMETER);
                other->SetTargetState(false);
            }
        }
    }
    // Makes the handler below ignore the first environment change after Start, which leaves the
    // member just put up as it is. Later changes are acted on.
    swapped = true;
    if (auto* gm = GameManager::TryGet())
    {
        enviromentHandler =
            gm->onEnviromentChangeEvent.Subscribe([this](int n) { Instance_onEnviromentChangeEvent(n); });
    }
}

void TargetSwapper::OnDestroy()
{
    enviromentHandler.Reset();
}

Target* TargetSwapper::RandomMember()
{
    if (swappables.empty())
    {
        return nullptr;
    }
    const int index = GetEngine().random.Range(0, static_cast<int>(swappables.size()));
    return swappables[static_cast<std::size_t>(index)];
}

// Does nothing for an empty group or a pick that is not a SwappableTargets, since the cast then
// yields null. The routine handle is read after SwapIn so that PutAway can stop the return now
// pending on that member.
void TargetSwapper::Swap()
{
    Target* member = RandomMember();
    auto* swappable = dynamic_cast<SwappableTargets*>(member);
    if (swappable == nullptr)
    {
        return;
    }
    targetActive = member;
    swappable->SwapIn();
    routine = member->respawnRoutine;
}

void TargetSwapper::Instance_onEnviromentChangeEvent(int enviroment)
{
    if (swapped)
    {
        swapped = false;
        return;
    }
    // The group stands in its own environment and is put away in the other one.
    if (RangeOf(enviroment) == RangeOf(enviromentNumber))
    {
        // For a group with enviromentNumber 0, events 0 and 1 both map to range 1 and lead here.
        // Event 2 maps to 2 and event 3 to -1, so both put the group away.
        StandOne();
    }
    else
    {
        PutAway();
    }
}

void TargetSwapper::StandOne()
{
    Target* picked = RandomMember();
    TargetManager* manager = TargetManager::TryGet();
    for (Target* member : swappables)
    {
        if (manager != nullptr)
        {
            // Hidden members are listed as existing too, so the manager's tournament calls reach
            // the whole group. Only the picked one enters the alive list.
            AddOnce(manager->targetExistsList, member);
        }
        member->respawnInterval = MEMBER_RESPAWN_INTERVAL;
        if (member == picked)
        {
            member->TriggerAnimation(Const::TARGET_TRIGGER_ANIMATION_TARGETSPAWN_PARAMETER);
            if (manager != nullptr)
            {
                AddOnce(manager->targetAliveList, member);
            }
            member->health = 1;
            member->SetTargetState(true);
        }
        else
        {
            member->TriggerAnimation(Const::TARGET_TRIGGER_ANIMATION_TARGETHIDE_PARAMETER);
            member->SetTargetState(false);
        }
    }
    targetActive = picked;
}

void TargetSwapper::PutAway()
{
    // The pending return is stopped first, on the member that runs it, or it could raise the
    // target again after it was put away. The fall animation is played only for a member still
    // standing.
    if (routine.Valid() && targetActive != nullptr)
    {
        targetActive->StopRoutine(routine);
    }
    routine = {};
    if (targetActive == nullptr)
    {
        return;
    }
    if (targetActive->isAlive)
    {
        targetActive->TriggerAnimation(Const::TARGET_TRIGGER_ANIMATION_TARGETDESTROY_PARAMETER);
    }
    targetActive->SetTargetState(false);
    eng::DOKill(targetActive->GetNode());
}

void TargetSwapper::Instance_shootingTournamentEvent()
{
    PutAway();
}

void TargetSwapper::Instance_endShootingTournamentEvent()
{
    auto* player = Player::TryGet();
    const int inUse = player != nullptr ? player->enviromentInUse : 0;
    // A group whose environment is not in use stays down.
    if (RangeOf(inUse) != RangeOf(enviromentNumber))
    {
        return;
    }
    Target* picked = RandomMember();
    if (picked == nullptr)
    {
        return;
    }
    targetActive = picked;
    for (Target* member : swappables)
    {
        if (member != picked)
        {
            member->TriggerAnimation(Const::TARGET_TRIGGER_ANIMATION_TARGETHIDE_PARAMETER);
        }
    }
    StartRoutine(PostTournamentRoutine(picked));
}

eng::Routine TargetSwapper::PostTournamentRoutine(Target* member)
{
    // This wait is half a second longer than the manager's own return delay, so when both are
    // started together the picked member rises after the manager has gone through its roster.
    co_await eng::WaitSeconds(POST_TOURNAMENT_DELAY);
    member->PostTourRespawn();
}

} // namespace game
