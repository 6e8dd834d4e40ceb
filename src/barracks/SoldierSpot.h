#pragma once
// A shooting spot on the range. Unlike a grid cell it does not take the soldier's picture: the
// soldier stays in its cell (dimmed) while its 3D model stands here. The spot owns the soldier's
// payout timer, the tap speed-up of that timer and the boost particle, and shows the floor of the
// range environment in use.

#include "barracks/Tiles.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/ui/EventHandlers.h"

#include <functional>

namespace eng
{
class Node;
class ParticleSystem;
} // namespace eng

namespace game
{

class Soldier;
class SoldierTimer;

class SoldierSpot : public Tiles, public eng::IPointerClickHandler
{
public:
    // What one tap adds to the bar, as a share of it.
    static constexpr float TAP_SPEED_UP = 0.1f;
    // How long a tournament shot keeps the boost particle looping, seconds.
    static constexpr float FORCE_SHOOT_PARTICLE_TIME = 0.1f;

    SoldierTimer* soldierTimerImage = nullptr;
    eng::ParticleSystem* particleSoldierBoost = nullptr;
    eng::Node* enviroment1Platform = nullptr;
    eng::Node* enviroment2Platform = nullptr;
    Soldier* soldier = nullptr;
    eng::RoutineHandle routine;
    bool clickOK = true; // a tap may speed the timer
    eng::RoutineHandle clickRoutine;
    eng::RoutineHandle particleRoutine;
    // Where the income label of a payout rises from, relative to the spot (range units).
    eng::Vec3 incomeTextOffset;

    Placeable* ItemInPlace() const override;
    // A soldier takes the spot; none empties it (see the class comment).
    void SetItemInPlace(Placeable* value) override;

    // Shows the timer and starts the payout routine; `callback` pays each full bar.
    void StartTraining(std::function<void()> callback);
    // Speeds the bar up by `amt` of it over about half a second.
    void OnClick(float amt);
    void TriggerForceShoot(bool tournament);
    void SwapToCorrectEnviroment();
    void SwapToCorrectEnviroment(int enviroment);

    // The spot `node` belongs to (the spot's own node, its floor, the soldier standing on it), or none.
    static SoldierSpot* Owning(eng::Node* node);

    // The gold one payout of `level income` pays with the multipliers of the moment.
    static float PayoutGold(float goldEarnedInterval);
    // The payout of a soldier on this spot: the gold, the floating text, the shot, the sound.
    void Payout(bool withSound);

    // Boost particle follows the fire-rate boost.
    void Instance_onAdBoostTimeScaleChange(float value);
    void Instance_preEndShootingTournamentEvent(bool cleared, float gold);

    void OnPointerEnter(eng::PointerEventData&) override {}
    void OnPointerExit(eng::PointerEventData&) override {}
    void OnPointerClick(eng::PointerEventData& eventData) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static float SpeedMultiplier();
    void StopSpeedUp();
    void SetBoostLoop(bool on);
    eng::Routine PayoutRoutine(std::function<void()> callback);
    eng::Routine SpeedUpRoutine(float amt);
    eng::Routine ForceShootParticleRoutine();
    void Subscribe();

    eng::Subscription timeScaleHandler;
};

} // namespace game
