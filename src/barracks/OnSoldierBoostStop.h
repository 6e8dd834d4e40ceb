#pragma once
// The fire-rate boost effect of a soldier: a boost ends by turning its loop off; once it has played
// out the effect hides and loops again, ready for the next boost.

#include "barracks/OnParticleStop.h"

namespace game
{

class OnSoldierBoostStop : public OnParticleStop
{
public:
    eng::ParticleSystem* particleSystem = nullptr;

    void OnParticleSystemStopped() override;

protected:
    void Awake() override;
};

} // namespace game
