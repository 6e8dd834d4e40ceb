#include "targets/SpecialTargetAnimation.h"

namespace game
{

void SpecialTargetAnimation::SpecialTargetDeath()
{
    if (onWinnerSpecialTargetDeath)
    {
        // A copy: the callback may start a sequence that sets a new one.
        auto callback = onWinnerSpecialTargetDeath;
        callback();
    }
}

void SpecialTargetAnimation::OnAnimationEvent(const eng::AnimationEvent& animationEvent)
{
    if (animationEvent.functionName == DEATH_EVENT)
    {
        SpecialTargetDeath();
    }
}

} // namespace game
