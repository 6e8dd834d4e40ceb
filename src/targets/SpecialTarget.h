#pragma once
// A running figure that crosses the range now and then. The soldiers never shoot at it (it does not
// join the target manager's lists and bullets do it no harm); the player taps it, and every tap pays
// gold at once. With `startingHp` 4 the fifth tap brings it down: the soldiers turn round and cheer,
// and half of the time a reward pop-up offers the gold of its taps once more for a watched
// advertisement, the other half it just disappears. One that reaches the end of its path escapes.
// Special targets are pooled: Initialize prepares each run.
//
// The figure is tapped through its tap area, an interface element that follows it on the screen.

#include "barracks/PoolHooks.h"
#include "barracks/Prefab.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "platform/ui/EventHandlers.h"
#include "targets/MovingTarget.h"

#include <string>

namespace eng
{
class ParticleSystem;
class RectTransform;
} // namespace eng

namespace game
{

class Barracks;
class SpecialTargetAnimation;

class SpecialTarget : public MovingTarget, public PooledSpecialTarget
{
public:
    // Range of the random factor of a tap's gold.
    static constexpr float MIN_TAP_FACTOR = 1.1f;
    static constexpr float MAX_TAP_FACTOR = 1.5f;
    // Seconds from the hit to the next trigger (walking on, or the fall's end).
    static constexpr float HIT_TIME = 0.2f;
    // A fall ends with the reward pop-up when a uniform draw is above this.
    static constexpr float REWARD_CHANCE = 0.5f;

    float incomeFloatTextScale = 1.0f;
    eng::Node* visuals = nullptr;
    eng::Node* idleParticle = nullptr;
    eng::Node* tapParticle = nullptr;
    Prefab popUpParticle;
    Prefab destroyParticle;
    eng::Node* hitParticleSpawnPoint = nullptr;
    SpecialTargetAnimation* specialTargetAnimation = nullptr;
    bool isUI = false;              // the display copy of the reward pop-up
    bool isCoutineFinished = false; // the death sequence has finished
    int startingHp = 4;             // taps it takes before the killing tap
    int hp = 0;                     // taps left
    float totalGoldEarned = 0.0f;   // gold paid by taps on this run
    std::string lastAnimationString;
    eng::ParticleSystem* tapParticleSystem = nullptr;
    eng::Node* spawnedPopUpParticle = nullptr;
    eng::Node* spawnedDestroyedParticle = nullptr;
    Barracks* barracks = nullptr;
    // The interface element over the figure that takes the player's taps (made by the manager).
    eng::RectTransform* tapArea = nullptr;
    // A fall ends with the reward pop-up when a uniform draw is above this (designer-set).
    float rewardPopUpThreshold = REWARD_CHANCE;

    SpecialTarget() { ReceiveUpdates(); }

    // PooledSpecialTarget: prepares a run (or a display copy).
    void Initialize(bool displayCopy) override;
    eng::Node* PooledVisuals() override { return visuals; }

    // A tap on the figure; ignored while its collider is off.
    void OnTap();
    void TriggerAnim(const std::string& anim);
    // Stops the path movement.
    void SetDead();
    bool IsRunning() const;
    // The gold of one tap for the random factor `r`.
    static float TapGold(float r);

    // Projectiles do it no harm.
    void OnCollisionEnter(const eng::Collision&) override {}
    void OnProjectileHit(int) override {}
    void TriggerAnimation(const std::string&) override {}
    void OnTournamentEvent() override {}
    void OnEndTournamentEvent() override {}

    // Leaves the range at once, back to the pool.
    void Die() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Respawn() override {}

private:
    void Fall();
    void Hit();
    void FindParts();
    void StartPath();
    void ShowTapArea(bool shown);
    void PlaceTapArea();
    eng::Routine AfterHit(bool falling);
    eng::Routine DeathWithReward();
    eng::Routine QuietDeath();
    // Every soldier on a spot that is not walking looks for a range target again.
    void ReAim();
    void StartDeathWithReward();

    eng::Tween pathTween;
    eng::RoutineHandle afterHitRoutine;
    int run = 0; // counts the runs, so a late pop-up callback never ends a later run
    eng::Subscription tournamentHandler;
    eng::Subscription enviromentHandler;
    bool created = false;
};

} // namespace game
