/*
 * Rocks a target on its carrier, shakes it when shot and stands it up again when the shake
 * completes. The carrier is the parent node's TankMove, if there is one, and tournament calls are
 * passed on to it. Rocking and shaking are tweens on the target's own node, separate from the
 * carrier's drive.
 */
#include "targets/TankTarget.h"

#include "platform/NodeTweens.h"
#include "targets/KindSupport.h"
#include "targets/TankMove.h"

namespace game
{

void TankTarget::Awake()
{
    health = 1;
    myOriTransform = GetNode().localRotation;
    myOriScale = GetNode().localScale;
    originPos = GetNode().localPosition;
    Register();
    FindPhysicsParts();
    StartRocking();
}

TankMove* TankTarget::Carrier() const
{
    const eng::Node* parent = GetNode().Parent();
    return parent != nullptr ? parent->GetComponent<TankMove>() : nullptr;
}

void TankTarget::StartRocking()
{
    eng::DOLocalRotate(GetNode(), {-ROCK_ANGLE, 0.0f, 0.0f}, ROCK_TIME)
        .SetRelative()
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Yoyo);
}

void TankTarget::Settle()
{
    StopTweens();
    // The rocking is relative to the current rotation, so the original has to be restored first.
    // Stopped at -6 degrees, it would otherwise swing between -6 and -16 instead of 0 and -10.
    GetNode().localRotation = myOriTransform;
    GetNode().localScale = myOriScale; // a shake cut short leaves it out of shape
    StartRocking();
}

void TankTarget::Die()
{
    SetTargetState(false);
    StopTweens();
    eng::DOShakeScale(GetNode(), SHAKE_TIME, 1.0f, 10, 90.0f, true).OnComplete([this] { Respawn(); });
}

void TankTarget::Respawn()
{
    // A shake that ends during a tournament leaves the target down; OnEndTournamentEvent stands it
    // up.
    if (kinds::TournamentOn())
    {
        return;
    }
    kinds::JoinIfAbsent(this);
    Settle();
    health = 1;
    SetTargetState(true);
    kinds::RaiseRespawn();
}

void TankTarget::OnTournamentEvent()
{
    SetTargetState(false);
    StopTweens();
    if (TankMove* carrier = Carrier())
    {
        carrier->Instance_shootingTournamentEvent();
    }
}

void TankTarget::OnEndTournamentEvent()
{
    if (TankMove* carrier = Carrier())
    {
        carrier->Instance_endShootingTournamentEvent();
    }
    Settle();
    health = 1;
    SetTargetState(true);
    kinds::RaiseRespawn();
}

} // namespace game
