#pragma once
// Reacts to the particle effect on its object coming to a stop.

#include "platform/Event.h"
#include "platform/Node.h"

namespace eng
{
class ParticleSystem;
}

namespace game
{

class OnParticleStop : public eng::Component
{
public:
    virtual void OnParticleSystemStopped() {}

protected:
    void Awake() override;
    void OnDestroy() override;
    eng::ParticleSystem* ObservedSystem() const { return observed; }

private:
    eng::ParticleSystem* observed = nullptr;
    eng::Subscription stoppedHandler;
};

} // namespace game
