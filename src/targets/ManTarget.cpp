#include "targets/ManTarget.h"

#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/physics/Collider.h"
#include "targets/KindSupport.h"
#include "targets/PopUpBoard.h"

#include <algorithm>
#include <cmath>

namespace game
{

void ManTarget::Awake()
{
    Register();
    FindPhysicsParts();
    health = 1;
    originPos = GetNode().localPosition;
    respawnInterval = RESPAWN_INTERVAL;
    if (myCollider != nullptr)
    {
        myCollider->SetEnabled(false);
    }
    kinds::LayFlat(colliderToRotate, FLAT_ANGLE);
    kinds::TurnBoard(colliderToRotate, 0.0f, RISE_TIME);
    respawnRoutine = StartRoutine(RiseAtCreation());
}

// Kept as the pending return, so that a tournament starting meanwhile keeps it down.
eng::Routine ManTarget::RiseAtCreation()
{
    co_await eng::WaitSeconds(RISE_TIME);
    respawnRoutine = {};
    if (myCollider != nullptr)
    {
        myCollider->SetEnabled(isAlive);
    }
    DoNewSequence();
}

float ManTarget::LocalX(const eng::Node* mark) const
{
    const eng::Node* parent = GetNode().Parent();
    const eng::Vec3 world = mark->Position();
    return parent != nullptr ? parent->InverseTransformPoint(world).x : world.x;
}

void ManTarget::StopWalking()
{
    mySeq.Kill();
    eng::DOKill(GetNode());
}

void ManTarget::DoNewSequence()
{
    StopWalking();
    if (leftTransform == nullptr || rightTransform == nullptr)
    {
        return;
    }
    const float pace = std::max(GetEngine().random.Range(speed.x, speed.y), 0.01f);
    const float right = LocalX(rightTransform);
    const float left = LocalX(leftTransform);
    eng::Node& node = GetNode();
    const float firstLeg = std::fabs(right - node.localPosition.x) / pace;
    mySeq = GetEngine().tweens.NewSequence();
    mySeq.SetTarget(&node).SetLink(&node);
    mySeq.Append(eng::DOLocalMoveX(node, right, firstLeg).SetEase(eng::Ease::Linear));
    mySeq.AppendCallback(
        [this, left, pace]
        {
            eng::DOLocalMoveX(GetNode(), left, pace)
                .SetSpeedBased()
                .SetEase(eng::Ease::Linear)
                .SetLoops(-1, eng::LoopType::Yoyo);
        });
}

void ManTarget::Die()
{
    kinds::LeaveList(this);
    SetTargetState(false);
    Respawn();
    StopWalking();
    kinds::TurnBoard(colliderToRotate, FLAT_ANGLE, FALL_TIME);
}

eng::Routine ManTarget::RespawnTask()
{
    co_await eng::WaitSeconds(respawnInterval);
    health = 1;
    kinds::TurnBoard(colliderToRotate, 0.0f, RISE_TIME);
    co_await eng::WaitSeconds(RISE_TIME);
    respawnRoutine = {};
    kinds::JoinIfAbsent(this);
    SetTargetState(true);
    kinds::RaiseRespawn();
    DoNewSequence();
}

void ManTarget::OnTournamentEvent()
{
    SetTargetState(false);
    StopWalking();
    if (respawnRoutine.Valid())
    {
        StopRoutine(respawnRoutine);
        respawnRoutine = {};
    }
    kinds::TurnBoard(colliderToRotate, FLAT_ANGLE, TOURNAMENT_FALL_TIME);
}

void ManTarget::OnEndTournamentEvent()
{
    health = 1;
    if (leftTransform != nullptr)
    {
        GetNode().localPosition.x = LocalX(leftTransform);
        const eng::Node* parent = GetNode().Parent();
        const eng::Vec3 world = leftTransform->Position();
        GetNode().localPosition.z = parent != nullptr ? parent->InverseTransformPoint(world).z : world.z;
    }
    kinds::TurnBoard(colliderToRotate, 0.0f, RISE_TIME);
    respawnRoutine = StartRoutine(RiseAfterTournament());
}

eng::Routine ManTarget::RiseAfterTournament()
{
    co_await eng::WaitSeconds(RISE_TIME);
    respawnRoutine = {};
    SetTargetState(true);
    kinds::RaiseRespawn();
    DoNewSequence();
}

} // namespace game
