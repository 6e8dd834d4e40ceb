#pragma once
// The fill bar under a shooting spot. It fills over the soldier's payout period; each time it is
// full the spot pays. The fill grows with every frame's own time, so the period in seconds is the
// same at any frame rate, and what a long frame carries past the end counts towards the next bar.
// A tap on the bar reaches its spot (the speed-up).

#include "platform/Node.h"
#include "platform/ui/EventHandlers.h"

namespace eng
{
class Image;
class ParticleSystem;
} // namespace eng

namespace game
{

class SoldierSpot;

class SoldierTimer : public eng::Component, public eng::IPointerClickHandler
{
public:
    eng::Image* timerBackGround = nullptr;
    eng::Image* timerFill = nullptr; // fill amount 0..1 shows the bar
    eng::ParticleSystem* coinParticle = nullptr;
    SoldierSpot* spot = nullptr; // the spot this timer belongs to

    float Fill() const { return fill; }
    // Also shown on the bar (clamped to it).
    void SetFill(float value);
    void AddFill(float amount) { SetFill(fill + amount); }
    // Adds `deltaTime` of a payout period of `period` seconds sped up by `speed`, and returns how
    // many bars were completed (0 almost always; more only in a frame longer than a period).
    int AddTime(float deltaTime, float period, float speed);
    // Takes one completed bar off the fill (what ran past it stays) and plays the coin burst.
    void CompleteBar();
    void Show(bool shown);
    bool IsShown() const;

    void OnPointerClick(eng::PointerEventData& eventData) override;

private:
    float fill = 0.0f;
};

} // namespace game
