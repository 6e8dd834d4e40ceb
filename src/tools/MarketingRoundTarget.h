#pragma once
// A round target of the marketing shot three: it takes `hp` hits, then plays its fall and has the
// marketing manager turn the shooter to the next one. Shot three re-arms it.

#include "platform/physics/ContactHandlers.h"
#include "targets/Target.h"

namespace game
{

class TurnOffMarketingAnimator;

class MarketingRoundTarget : public Target, public eng::ITriggerHandler
{
public:
    static constexpr float PROP_OFF_DELAY = 1.0f; // seconds after the fall before its prop hides

    int hp = 3;                        // hits left; the designer's value is read on creation
    eng::Animator* animator = nullptr; // its clips (spawn, destroy), or none
    int startingHP = 3;
    bool started = false;
    eng::Collider* col = nullptr;
    TurnOffMarketingAnimator* prop = nullptr; // hidden after the fall, or none

    void OnTriggerEnter(eng::Collider& other) override;
    // One bullet's hit: a point lost, the fall at the last one; a hit on a fallen target turns its
    // collider off.
    void Hit();
    // Full `hp` again, collider on, the spawn clip.
    void Rearm();
    // Projectiles in the marketing mode do no damage to targets; the round target counts hits.
    void OnProjectileHit(int) override {}

protected:
    void Awake() override;

private:
    eng::RoutineHandle propRoutine;
    eng::Routine HidePropLater();
};

} // namespace game
