/*
 * Raises and drops a figure on a hinged board and decides when it can be shot. Each of the three
 * rising routines waits for the board to come up before it calls OnBoardUp, and each is held in
 * respawnRoutine while pending, so that a tournament can cancel whichever is under way.
 */
#include "targets/PopUpManTarget.h"

#include "platform/NodeTweens.h"
#include "platform/physics/Collider.h"
#include "targets/KindSupport.h"
#include "targets/PopUpBoard.h"

namespace game
{

void PopUpManTarget::Awake()
{
    Register();
    FindPhysicsParts();
    health = 1;
    originPos = GetNode().localPosition;
    respawnInterval = RESPAWN_INTERVAL;
    if (myCollider != nullptr)
    {
        // Off until RiseAtCreation finishes, so the board can't be hit while still rising.
        myCollider->SetEnabled(false);
    }
    kinds::LayFlat(colliderToRotate, FLAT_ANGLE);
    kinds::TurnBoard(colliderToRotate, 0.0f, RISE_TIME);
    respawnRoutine = StartRoutine(RiseAtCreation());
}

// Kept as the pending return, so that a tournament starting meanwhile keeps it down.
eng::Routine PopUpManTarget::RiseAtCreation()
{
    co_await eng::WaitSeconds(RISE_TIME);
    // Cleared on waking, so OnTournamentEvent doesn't try to stop a routine that is already past
    // its wait.
    respawnRoutine = {};
    if (myCollider != nullptr)
    {
        myCollider->SetEnabled(isAlive);
    }
    OnBoardUp();
}

void PopUpManTarget::Die()
{
    kinds::LeaveList(this);
    SetTargetState(false);
    Respawn();
    StopMoving();
    kinds::TurnBoard(colliderToRotate, FLAT_ANGLE, FALL_TIME);
}

// Alive before the respawn event, so that idle soldiers looking for a target on it find this one.
eng::Routine PopUpManTarget::RespawnTask()
{
    // Together with the rise below, the figure is back 1.0 + 0.5 = 1.5 seconds after this starts.
    co_await eng::WaitSeconds(respawnInterval);
    health = 1;
    kinds::TurnBoard(colliderToRotate, 0.0f, RISE_TIME);
    co_await eng::WaitSeconds(RISE_TIME);
    respawnRoutine = {};
    kinds::JoinIfAbsent(this);
    SetTargetState(true);
    kinds::RaiseRespawn();
    OnBoardUp();
}

void PopUpManTarget::OnTournamentEvent()
{
    SetTargetState(false);
    StopMoving();
    if (respawnRoutine.Valid())
    {
        // A rise left pending would bring the figure back up in the middle of the tournament.
        StopRoutine(respawnRoutine);
        respawnRoutine = {};
    }
    kinds::TurnBoard(colliderToRotate, FLAT_ANGLE, TOURNAMENT_FALL_TIME);
}

void PopUpManTarget::OnEndTournamentEvent()
{
    health = 1;
    kinds::TurnBoard(colliderToRotate, 0.0f, RISE_TIME);
    respawnRoutine = StartRoutine(RiseAfterTournament());
}

eng::Routine PopUpManTarget::RiseAfterTournament()
{
    co_await eng::WaitSeconds(RISE_TIME);
    respawnRoutine = {};
    // Set only once the board is upright, and before the event that tells others of the return.
    SetTargetState(true);
    kinds::RaiseRespawn();
    OnBoardUp();
}

} // namespace game
