#pragma once
// Brings the hit marker back once its tap effect has played out.

#include "barracks/OnParticleStop.h"

namespace game
{

class OnHitMarkerTapParticle : public OnParticleStop
{
public:
    eng::Node* objToReactivate = nullptr;

    void OnParticleSystemStopped() override;
};

} // namespace game
