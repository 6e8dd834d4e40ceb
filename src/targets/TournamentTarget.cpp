/*
 * Raises a tournament target from below the ground and takes it down once, reporting the fall
 * through onTargetDown.
 */
#include "targets/TournamentTarget.h"

#include "audio/AudioManager.h"
#include "core/Const.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/physics/Collider.h"

namespace game
{

void TournamentTarget::Awake()
{
    FindPhysicsParts();
    health = startHealth;
    eng::Node& node = GetNode();
    // The resting position is stored before the node is lowered: from height 1.5 it starts at -0.5
    // and rises back.
    originPos = node.localPosition;
    const float height = node.localPosition.y;
    node.localPosition.y = height - RISE_DEPTH;
    eng::DOLocalMoveY(node, height, RISE_TIME)
        .SetEase(eng::Ease::OutBack)
        .SetDelay(GetEngine().random.Range(0.0f, MAX_RISE_DELAY));
}

void TournamentTarget::Die()
{
    if (auto* audio = AudioManager::TryGet())
    {
        audio->PlaySFX(audio->tournamentTargetSFX);
    }
    // The callback runs while isAlive is still true and the collider is still enabled.
    if (onTargetDown)
    {
        onTargetDown(this);
    }
    ClearBeingTargetted();
    TriggerAnimation(Const::TARGET_TRIGGER_ANIMATION_TARGETDESTROY_PARAMETER);
    isAlive = false;
    if (myCollider != nullptr)
    {
        myCollider->SetEnabled(false);
    }
}

void TournamentTarget::OnEndTournamentEvent()
{
    SetTargetState(false);
}

} // namespace game
