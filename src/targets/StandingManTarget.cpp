/*
 * Turns a standing figure's board up and down, while timed routines decide when it counts as a
 * target. The collider comes on only after the board has had RISE_TIME to stand up. A pending rise
 * is held in respawnRoutine so that OnTournamentEvent can stop it, and each routine empties the
 * handle after its last wait.
 */
#include "targets/StandingManTarget.h"

#include "platform/NodeTweens.h"
#include "platform/physics/Collider.h"
#include "targets/KindSupport.h"
#include "targets/PopUpBoard.h"

namespace game
{

void StandingManTarget::Awake()
{
    Register();
    FindPhysicsParts();
    health = 1;
    originPos = GetNode().localPosition;
    respawnInterval = RESPAWN_INTERVAL;
    if (myCollider != nullptr)
    {
        // Only the collider goes off; isAlive keeps its value, and RiseAtCreation copies it to the
        // collider later.
        myCollider->SetEnabled(false);
    }
    kinds::LayFlat(colliderToRotate, FLAT_ANGLE);
    kinds::TurnBoard(colliderToRotate, 0.0f, RISE_TIME);
    respawnRoutine = StartRoutine(RiseAtCreation());
}

// Kept as the pending return, so that a tournament starting meanwhile keeps it down.
eng::Routine StandingManTarget::RiseAtCreation()
{
    co_await eng::WaitSeconds(RISE_TIME);
    respawnRoutine = {};
    if (myCollider != nullptr)
    {
        // Follows isAlive instead of simply switching on, so a figure put down during the rise
        // stays untouchable.
        myCollider->SetEnabled(isAlive);
    }
}

void StandingManTarget::Die()
{
    kinds::LeaveList(this);
    SetTargetState(false);
    Respawn();
    StopTweens();
    kinds::TurnBoard(colliderToRotate, FLAT_ANGLE, FALL_TIME);
}

// Alive before the respawn event, so that idle soldiers looking for a target on it find this one.
eng::Routine StandingManTarget::RespawnTask()
{
    co_await eng::WaitSeconds(respawnInterval);
    health = 1;
    kinds::TurnBoard(colliderToRotate, 0.0f, RISE_TIME);
    // The whole absence is respawnInterval plus RISE_TIME, and the figure is listed only when both
    // have passed.
    co_await eng::WaitSeconds(RISE_TIME);
    respawnRoutine = {};
    kinds::JoinIfAbsent(this);
    SetTargetState(true);
    kinds::RaiseRespawn();
}

void StandingManTarget::OnTournamentEvent()
{
    SetTargetState(false);
    StopTweens();
    if (respawnRoutine.Valid())
    {
        StopRoutine(respawnRoutine);
        respawnRoutine = {};
    }
    kinds::TurnBoard(colliderToRotate, FLAT_ANGLE, TOURNAMENT_FALL_TIME);
}

void StandingManTarget::OnEndTournamentEvent()
{
    health = 1;
    kinds::TurnBoard(colliderToRotate, 0.0f, RISE_TIME);
    // Health is back at once, but the figure becomes alive only when this routine ends. Keeping
    // the handle lets another tournament stop the rise halfway.
    respawnRoutine = StartRoutine(RiseAfterTournament());
}

eng::Routine StandingManTarget::RiseAfterTournament()
{
    co_await eng::WaitSeconds(RISE_TIME);
    respawnRoutine = {};
    SetTargetState(true);
    kinds::RaiseRespawn();
}

} // namespace game
