#pragma once
// The shooting stand: owns the range's spots and their timers, adds a spot with each player
// level-up (at most nine), counts the spots in use and pays the filled-range bonus while every spot
// holds a soldier, nudges a new player to fill a free spot, and follows the tournament, the
// fire-rate boost and the range environment.

#include "barracks/Prefab.h"
#include "core/Manager.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Routine.h"

#include <functional>
#include <vector>

namespace eng
{
class Button;
class Node;
} // namespace eng

namespace game
{

class Soldier;
class SoldierSpot;
class SoldierTimer;

class SoldierStand : public Manager<SoldierStand>
{
public:
    static constexpr int MAX_SPOTS = 9;
    // Seconds before the finger hint to a free spot shows, and the last player level it shows at.
    static constexpr float SUGGEST_DELAY = 5.0f;
    static constexpr int SUGGEST_MAX_LEVEL = 4;

    int soldierSpotCounter = 0;
    int soldierTrainingCounter = 0;
    eng::Node* soldierTimerPanelTransform = nullptr;
    Prefab soldierTimerPrefab;
    std::vector<SoldierTimer*> soldierTimerTransforms;
    std::vector<eng::Vec2> presetSoldierTimerPos; // by spot index
    Prefab soldierSpotPrefab;
    eng::Node* shootingRangeTransform = nullptr;
    std::vector<SoldierSpot*> soldierSpots;
    std::vector<eng::Vec3> presetSoldierStandPos; // by spot index, local to the stand
    // By spot index: where over its spot each spot's income label rises (range units), so the
    // labels of neighbouring spots paying at once stay apart. Spots past its end use none.
    std::vector<eng::Vec3> presetIncomeTextOffset;
    eng::Event<> onNewSoldierSpotAdded;
    eng::RoutineHandle suggestTutorialRoutine;
    eng::Button* levelUpAdsButton = nullptr;
    eng::Button* levelUpNextButton = nullptr;
    // The unit top panel's filled-range icon, once that panel is in the scene.
    eng::Node* bonusIncomeIMG = nullptr;

    // What the stand asks of parts that come with their own managers: the event scheduler's
    // permission to fire and the tutorial's finger hint. Empty: firing is allowed, no hint shows.
    std::function<bool()> canFire;
    std::function<void(eng::Vec2 spotScreenPoint, eng::Vec3 soldierPosition, Soldier* soldier)>
        shootingRangeEncouragement;
    std::function<void()> stopShootingRangeEncouragement;

    // Start-up step, before the barracks.
    void Initialize();

    // The first free spot in spot-index order, or none.
    SoldierSpot* SetSoldierToEmptyStand() const;
    int SpotIndexOf(const SoldierSpot* spot) const;
    SoldierSpot* SpotAt(int index) const;
    // Gold per second of every soldier on a spot with the fire-rate multiplier taken as given.
    float TrainingIncomeRate(float fireRateMultiplier) const;

    bool IsTournamentRunning() const { return tournamentRunning; }
    bool CanFire() const { return !canFire || canFire(); }

    // Every soldier standing on its spot (not walking) takes aim.
    void StartTrainingSoldiersAiming();

    void SuggestPath();
    void DelaySuggestPath();
    void StopSuggestPath();

    // Handlers.
    void Instance_playerLevelUpEvent();
    void Instance_onSoldierSentToTraining(Soldier* soldier);
    void Instance_onSoldierBackFromTraining(Soldier* soldier);
    void Instance_onEnviromentChangeEvent(int enviroment);
    void Instance_startShootingTournamentEvent();
    void Instance_preEndShootingTournamentEvent(bool cleared, float gold);
    void Instance_endShootingTournamentEvent();

protected:
    void OnDestroy() override;

private:
    void ReturnBulletsInFlight();
    void Subscribe();
    void ApplyNewSpotBonus();
    void ShowBonusIcon(bool shown);
    void ScheduleSuggestion();
    void WireLevelUpButtons();
    void UnwireLevelUpButtons();
    eng::Routine SuggestRoutine();
    SoldierTimer* AddTimer();

    eng::Subscription levelUpHandler;
    eng::Subscription sentHandler;
    eng::Subscription backHandler;
    eng::Subscription enviromentHandler;
    eng::Subscription adsButtonHandler;
    eng::Subscription nextButtonHandler;
    bool tournamentRunning = false;
};

} // namespace game
