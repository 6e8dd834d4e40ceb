/*
 * Runs the charge through blast, wait and rise. Die starts the respawn wait and hides the charge
 * behind its effect; RespawnTask then lists it again, restores its place and plays the rise. A
 * tournament cancels the wait, and its end shows the charge at once without the rise.
 */
#include "targets/ExplosiveTarget.h"

#include "audio/AudioManager.h"
#include "platform/NodeTweens.h"
#include "targets/KindSupport.h"

namespace game
{

void ExplosiveTarget::Awake()
{
    Target::Awake();
    kinds::SetShown(explosiveVFX, false);
    respawnInterval = RESPAWN_INTERVAL;
    SpawnAnimation();
}

void ExplosiveTarget::SpawnAnimation()
{
    eng::Node& node = GetNode();
    // The current height is taken as the goal, so the node must be at its resting place on entry:
    // from 0 it drops to -1 and rises back to 0.
    const float height = node.localPosition.y;
    node.localPosition.y = height - RISE_DEPTH;
    eng::DOLocalMoveY(node, height, RISE_TIME).SetEase(eng::Ease::OutBack);
    ShowVisuals(true);
}

void ExplosiveTarget::ShowVisuals(bool shown)
{
    for (eng::Node* visual : visuals)
    {
        kinds::SetShown(visual, shown);
    }
}

void ExplosiveTarget::Die()
{
    SetTargetState(false);
    // Must come before the effect is played, because Respawn hides that same effect.
    Respawn();
    StopTweens();
    kinds::PlayEffect(explosiveVFX);
    if (auto* audio = AudioManager::TryGet())
    {
        audio->PlayRangeSFX(audio->explosionSFX);
    }
    ShowVisuals(false);
}

void ExplosiveTarget::Respawn()
{
    Target::Respawn();
    kinds::SetShown(explosiveVFX, false); // the last blast's effect, before this one shows
}

eng::Routine ExplosiveTarget::RespawnTask()
{
    co_await eng::WaitSeconds(respawnInterval);
    respawnRoutine = {};
    // Back in the alive list like every other kind: a charge standing on the range that no
    // soldier would pick is no target at all.
    if (kinds::TournamentOn())
    {
        co_return;
    }
    kinds::JoinIfAbsent(this);
    health = 1;
    SetTargetState(true);
    // Put back before SpawnAnimation, which reads the height from here; a rise cut short would
    // otherwise leave the charge lower each time.
    GetNode().localPosition = originPos;
    kinds::RaiseRespawn();
    SpawnAnimation();
}

void ExplosiveTarget::OnTournamentEvent()
{
    SetTargetState(false);
    StopTweens();
    if (respawnRoutine.Valid())
    {
        StopRoutine(respawnRoutine);
        respawnRoutine = {};
    }
    ShowVisuals(false);
}

void ExplosiveTarget::OnEndTournamentEvent()
{
    health = 1;
    SetTargetState(true);
    GetNode().localPosition = originPos;
    kinds::RaiseRespawn();
    ShowVisuals(true);
}

} // namespace game
