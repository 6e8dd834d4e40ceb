#pragma once
// A pop-up figure that stays where it stands: its board falls flat when shot and rises again.

#include "targets/Target.h"

namespace game
{

class StandingManTarget : public Target
{
public:
    static constexpr float RESPAWN_INTERVAL = 1.0f;
    static constexpr float RISE_TIME = 0.5f;
    static constexpr float FALL_TIME = 0.25f;
    static constexpr float TOURNAMENT_FALL_TIME = 0.5f;
    static constexpr float FLAT_ANGLE = 90.0f;

    eng::Node* colliderToRotate = nullptr;

    void OnTournamentEvent() override;
    void OnEndTournamentEvent() override;

protected:
    void Awake() override;
    void Die() override;
    eng::Routine RespawnTask() override;

private:
    eng::Routine RiseAtCreation();
    eng::Routine RiseAfterTournament();
};

} // namespace game
