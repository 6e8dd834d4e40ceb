#pragma once
// A target of a tournament round. It rises out of the ground with the health of the rank being
// played, takes the soldiers' tournament damage, and once down stays down: the round, not the
// target manager, keeps track of it.

#include "targets/Target.h"

#include <functional>

namespace game
{

class TournamentTarget : public Target
{
public:
    static constexpr float RISE_DEPTH = 2.0f;
    static constexpr float RISE_TIME = 0.5f;
    static constexpr float MAX_RISE_DELAY = 0.3f;

    // The health of the rank played, set by whoever raises the round's targets before it wakes.
    int startHealth = 1;
    // Told when the target falls: the round counts it and turns the soldiers to the next one.
    std::function<void(TournamentTarget*)> onTargetDown;

    void OnTournamentEvent() override {}
    void OnEndTournamentEvent() override;

protected:
    void Awake() override;
    void Die() override;
    void Respawn() override {}
};

} // namespace game
