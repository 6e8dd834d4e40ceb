#pragma once
// Switches its effect object off once the effect has played out, which makes it free for reuse by
// whoever shows it (the merge bursts, for one).

#include "platform/Node.h"
#include "platform/Routine.h"

namespace eng
{
class ParticleSystem;
}

namespace game
{

class ParticleAutoDisable : public eng::Component
{
public:
    eng::ParticleSystem* system = nullptr; // cached when first enabled
    float lifeTime = 0.0f;                 // the effect's duration plus its particles' lifetime

protected:
    void OnEnable() override;

private:
    eng::Routine DisableAfter(float seconds);
};

} // namespace game
