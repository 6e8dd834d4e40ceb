/*
 * Keeps a gas cylinder turning with an endless relative tween and, when it dies, replaces that
 * with a short fast whirl whose completion brings the target back. Both tweens live in the one
 * handle `spin`, so StopSpin ends whichever is running, and it has to be called before a new tween
 * is stored there. A tournament stops the turning, and its end revives the cylinder directly.
 */
#include "targets/GasTarget.h"

#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "targets/KindSupport.h"

namespace game
{

void GasTarget::Awake()
{
    Target::Awake();
    if (gasThingToBeRotated != nullptr)
    {
        const float tilt = GetEngine().random.Range(-TILT_RANGE, TILT_RANGE);
        // The tilt is multiplied onto the rotation the node already has, so its placed pose is
        // kept.
        gasThingToBeRotated->localRotation = gasThingToBeRotated->localRotation * eng::Quat::Euler({0.0f, 0.0f, tilt});
    }
    StartSpin();
}

void GasTarget::StartSpin()
{
    if (gasThingToBeRotated == nullptr)
    {
        return;
    }
    // Each incremental loop starts from the angle the last one reached; plain restarts would snap
    // back by 5 degrees every 0.05 seconds.
    spin = eng::DOLocalRotate(*gasThingToBeRotated, {0.0f, 0.0f, -SPIN_STEP}, SPIN_STEP_TIME,
                              eng::RotateMode::FastBeyond360)
               .SetRelative()
               .SetEase(eng::Ease::Linear)
               .SetLoops(-1, eng::LoopType::Incremental);
}

void GasTarget::StopSpin()
{
    spin.Kill();
}

void GasTarget::Die()
{
    SetTargetState(false);
    Respawn();
}

void GasTarget::Respawn()
{
    kinds::PlayEffect(destroyedParticle);
    // Without this the idle spin would go on with no handle left to stop it.
    StopSpin();
    if (gasThingToBeRotated == nullptr)
    {
        return;
    }
    // It comes back when the whirl ends, whatever its respawn interval says.
    spin = eng::DOLocalRotate(*gasThingToBeRotated, {0.0f, 0.0f, -180.0f}, WHIRL_TIME, eng::RotateMode::FastBeyond360)
               .SetRelative()
               .SetEase(eng::Ease::Linear)
               .SetLoops(WHIRL_TURNS, eng::LoopType::Incremental)
               .OnComplete(
                   [this]
                   {
                       // Reached after 3 x 0.5 = 1.5 seconds. A tournament may have begun by then,
                       // and OnEndTournamentEvent does the revival instead.
                       if (kinds::TournamentOn())
                       {
                           return;
                       }
                       kinds::JoinIfAbsent(this);
                       StartSpin();
                       health = 1;
                       SetTargetState(true);
                       kinds::RaiseRespawn();
                   });
}

// The cylinder stays where it is with its collider on; the manager takes it off the alive list.
void GasTarget::OnTournamentEvent()
{
    StopSpin();
}

void GasTarget::OnEndTournamentEvent()
{
    StopSpin();
    StartSpin();
    health = 1;
    SetTargetState(true);
    kinds::RaiseRespawn();
}

} // namespace game
