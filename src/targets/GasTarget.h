#pragma once
// A gas cylinder spinning on its stand. Shot, it whirls round three half turns and stands again.

#include "platform/Tween.h"
#include "targets/Target.h"

namespace game
{

class GasTarget : public Target
{
public:
    static constexpr float TILT_RANGE = 10.0f;
    static constexpr float SPIN_STEP = 5.0f;       // degrees per step of the idle spin
    static constexpr float SPIN_STEP_TIME = 0.05f; // 100 degrees a second
    static constexpr float WHIRL_TIME = 0.5f;      // per half turn; three of them
    static constexpr int WHIRL_TURNS = 3;

    eng::Node* gasThingToBeRotated = nullptr;
    eng::Node* destroyedParticle = nullptr;

    void OnTournamentEvent() override;
    void OnEndTournamentEvent() override;

protected:
    void Awake() override;
    void Die() override;
    void Respawn() override;

private:
    void StartSpin();
    void StopSpin();

    eng::Tween spin; // the idle spin or the whirl after a hit
};

} // namespace game
