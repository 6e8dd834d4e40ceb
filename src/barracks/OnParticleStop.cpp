/*
 * Forwards a particle system's stop event to a virtual hook.
 */
#include "barracks/OnParticleStop.h"

#include "platform/ParticleSystem.h"

namespace game
{

void OnParticleStop::Awake()
{
    observed = GetNode().GetComponent<eng::ParticleSystem>();
    if (observed != nullptr)
    {
        stoppedHandler = observed->onParticleSystemStopped.Subscribe([this] { OnParticleSystemStopped(); });
    }
}

void OnParticleStop::OnDestroy()
{
    // Dropped here because the callback captures `this`.
    stoppedHandler.Reset();
}

} // namespace game
