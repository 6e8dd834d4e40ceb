/*
 * Hides a boost effect once it has stopped and turns its looping back on.
 */
#include "barracks/OnSoldierBoostStop.h"

#include "platform/ParticleSystem.h"

namespace game
{

void OnSoldierBoostStop::Awake()
{
    // Must run first: it fills what ObservedSystem returns.
    OnParticleStop::Awake();
    particleSystem = ObservedSystem();
}

void OnSoldierBoostStop::OnParticleSystemStopped()
{
    GetNode().SetActive(false);
    if (particleSystem != nullptr)
    {
        particleSystem->main.loop = true;
    }
}

} // namespace game
