/*
 * Moves the drone through a cycle of descent, endless lap, burst and return. Descend places it
 * above the first way point and hands over to DoRoute after a short delay; RespawnTask and the end
 * of a tournament both start the cycle again through Descend. Without a target manager there is no
 * path, so neither movement starts.
 */
#include "targets/DroneTarget.h"

#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "targets/KindSupport.h"
#include "targets/TargetManager.h"

namespace game
{

void DroneTarget::Awake()
{
    Target::Awake();
    Descend();
}

void DroneTarget::Descend()
{
    const TargetManager* targets = TargetManager::TryGet();
    if (targets == nullptr)
    {
        return;
    }
    const eng::Vec3 first = targets->dronePath[0];
    eng::Node& node = GetNode();
    // Ends a movement still running, which would otherwise fight the descent over the position.
    eng::DOKill(node);
    // With the first way point at height 3 it starts at 13 and comes down to 3 in one second.
    node.localPosition = first + eng::Vec3{0.0f, DESCENT_HEIGHT, 0.0f};
    eng::DOLocalMoveY(node, first.y, DESCENT_TIME)
        .OnComplete(
            [this] {
                GetEngine()
                    .tweens.DelayedCall(ROUTE_DELAY, [this] { DoRoute(); })
                    .SetTarget(&GetNode())
                    .SetLink(&GetNode());
            });
}

void DroneTarget::DoRoute()
{
    const TargetManager* targets = TargetManager::TryGet();
    if (targets == nullptr)
    {
        return;
    }
    const auto& path = targets->dronePath;
    eng::PathSettings settings;
    settings.type = eng::PathType::Linear;
    settings.resolution = 10;
    settings.closed = true; // the lap ends where it began, so the next one starts without a jump
    eng::DOLocalPath(GetNode(), path.data(), path.size(), LAP_TIME, settings)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Restart);
}

void DroneTarget::ShowDown(bool down)
{
    kinds::SetShown(model, !down);
    if (down)
    {
        kinds::PlayEffect(destroyParticle);
    }
}

void DroneTarget::Die()
{
    // The lap repeats for ever, so without this the downed drone would keep flying unseen.
    eng::DOKill(GetNode()); // the route
    ShowDown(true);
    Target::Die();
}

eng::Routine DroneTarget::RespawnTask()
{
    co_await eng::WaitSeconds(respawnInterval);
    respawnRoutine = {};
    // A tournament may have started during the wait; its end event then brings the drone back.
    if (kinds::TournamentOn())
    {
        co_return;
    }
    kinds::JoinIfAbsent(this);
    health = 1;
    kinds::SetShown(model, true);
    SetTargetState(true);
    GetNode().localPosition = originPos;
    kinds::RaiseRespawn();
    Descend();
}

void DroneTarget::OnTournamentEvent()
{
    SetTargetState(false);
    eng::DOKill(GetNode());
    kinds::SetShown(model, false);
    // Cancels a pending return, which belongs to the time before the round.
    if (respawnRoutine.Valid())
    {
        StopRoutine(respawnRoutine);
        respawnRoutine = {};
    }
}

void DroneTarget::OnEndTournamentEvent()
{
    health = 1;
    kinds::SetShown(model, true);
    SetTargetState(true);
    GetNode().localPosition = originPos;
    kinds::RaiseRespawn();
    Descend();
}

} // namespace game
