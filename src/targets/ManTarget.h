#pragma once
// A pop-up figure walking from side to side between two marks. Shot, its board falls flat; a
// second later it rises again and walks on at a new speed.

#include "platform/Tween.h"
#include "targets/PopUpManTarget.h"

namespace game
{

class ManTarget : public PopUpManTarget
{
public:
    eng::Node* leftTransform = nullptr; // walk limits
    eng::Node* rightTransform = nullptr;
    eng::Vec2 speed{1.0f, 2.0f}; // lowest and highest walking speed
    eng::Sequence mySeq;

    // Back to the left mark, then up as every pop-up figure.
    void OnEndTournamentEvent() override;
    // A new walking speed: first to the right mark, then back and forth between the marks.
    void DoNewSequence();

protected:
    void OnBoardUp() override { DoNewSequence(); }
    void StopMoving() override;

private:
    // The marks' x in the space the figure moves in.
    float LocalX(const eng::Node* mark) const;
};

} // namespace game
