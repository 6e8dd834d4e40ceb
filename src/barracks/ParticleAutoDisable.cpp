/*
 * Hides an effect's node after its computed playing time.
 */
#include "barracks/ParticleAutoDisable.h"

#include "platform/ParticleSystem.h"

namespace game
{

void ParticleAutoDisable::OnEnable()
{
    if (system == nullptr)
    {
        system = GetNode().GetComponent<eng::ParticleSystem>();
    }
    // The last particle may start as the duration ends: 1 s plus 0.5 s waits 1.5 s.
    lifeTime = system != nullptr ? system->main.duration + system->main.startLifetime : 0.0f;
    StartRoutine(DisableAfter(lifeTime));
}

eng::Routine ParticleAutoDisable::DisableAfter(float seconds)
{
    co_await eng::WaitSeconds(seconds);
    GetNode().SetActive(false);
}

} // namespace game
