#pragma once
// A pop-up figure walking from side to side between two marks. Shot, its board falls flat; a
// second later it rises again and walks on at a new speed.

#include "platform/Tween.h"
#include "targets/Target.h"

namespace game
{

class ManTarget : public Target
{
public:
    static constexpr float RESPAWN_INTERVAL = 1.0f;
    static constexpr float RISE_TIME = 0.5f;
    static constexpr float FALL_TIME = 0.25f;
    static constexpr float TOURNAMENT_FALL_TIME = 0.5f;
    static constexpr float FLAT_ANGLE = 90.0f; // about the right axis

    eng::Node* leftTransform = nullptr; // walk limits
    eng::Node* rightTransform = nullptr;
    eng::Vec2 speed{1.0f, 2.0f};           // lowest and highest walking speed
    eng::Node* colliderToRotate = nullptr; // the board that falls flat
    eng::Sequence mySeq;

    void OnTournamentEvent() override;
    void OnEndTournamentEvent() override;
    // A new walking speed: first to the right mark, then back and forth between the marks.
    void DoNewSequence();

protected:
    void Awake() override;
    void Die() override;
    eng::Routine RespawnTask() override;

private:
    eng::Routine RiseAtCreation();
    eng::Routine RiseAfterTournament();
    void StopWalking();
    // The marks' x in the space the figure moves in.
    float LocalX(const eng::Node* mark) const;
};

} // namespace game
