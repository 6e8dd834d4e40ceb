/*
 * Switches a linked object back on when the observed particle effect stops.
 */
#include "barracks/OnHitMarkerTapParticle.h"

namespace game
{

void OnHitMarkerTapParticle::OnParticleSystemStopped()
{
    if (objToReactivate != nullptr)
    {
        objToReactivate->SetActive(true);
    }
}

} // namespace game
