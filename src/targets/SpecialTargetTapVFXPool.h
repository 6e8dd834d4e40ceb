#pragma once
// The coin burst of a tap on a special target: when its particles have stopped it goes back to the
// pools' tap-effect list by itself.

#include "barracks/OnParticleStop.h"

namespace game
{

class SpecialTargetTapVFXPool : public OnParticleStop
{
public:
    void OnParticleSystemStopped() override;
};

} // namespace game
