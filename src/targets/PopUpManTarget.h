#pragma once
// A pop-up figure on a board: it rises when it first appears, its board falls flat when shot or
// when a tournament starts, and rises again a second later (or when the tournament ends). Kinds
// that also move (the walking man) hook into the moments the board comes up and goes down.

#include "targets/Target.h"

namespace game
{

class PopUpManTarget : public Target
{
public:
    static constexpr float RESPAWN_INTERVAL = 1.0f;
    static constexpr float RISE_TIME = 0.5f;
    static constexpr float FALL_TIME = 0.25f;
    static constexpr float TOURNAMENT_FALL_TIME = 0.5f;
    static constexpr float FLAT_ANGLE = 90.0f; // about the right axis

    eng::Node* colliderToRotate = nullptr; // the board that falls flat

    void OnTournamentEvent() override;
    void OnEndTournamentEvent() override;

protected:
    void Awake() override;
    void Die() override;
    eng::Routine RespawnTask() override;

    // The board is up and the figure can be shot again.
    virtual void OnBoardUp() {}
    // The figure goes down: whatever moves it stops.
    virtual void StopMoving() { StopTweens(); }

private:
    eng::Routine RiseAtCreation();
    eng::Routine RiseAfterTournament();
};

} // namespace game
