#pragma once
// The range's events besides the soldiers' steady work. In normal play one endless timer, at
// random intervals, either drops a gift box into the barracks (70 %) or sends a special target
// across the range (30 %). The timer is off during the tutorial and during a tournament. The
// manager also owns the tournament's state (`isTournamentOn`, `canFire`) and its six events, which
// the rest of the game listens to.
//
// A tournament round runs as one routine: the range taken over (1 s), the rank's targets raised and
// the countdown (4 s), the shooting (the designer's duration), then the pay. The round keeps the
// rank it was started at, and its end of shooting runs once: a hit that lands after time-up, or a
// second report, changes nothing.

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

class TournamentTarget;

class SpecialEventManager : public Manager<SpecialEventManager>
{
public:
    // A normal event's draw at or below this sends a special target; above, it drops a gift box.
    static constexpr float SPECIAL_TARGET_CHANCE = 0.3f;
    // The tournament's waits, seconds: the range taken over, then the targets and the countdown.
    static constexpr float TAKE_OVER_WAIT = 1.0f;
    static constexpr float COUNTDOWN_WAIT = 4.0f;

    std::vector<Prefab> specialEventPrefabs; // element r: the target group of rank r
    eng::Button* tournamentShootButton = nullptr;
    eng::Node* tournamentTargetParent = nullptr; // where the groups are created (the range); none: the scheduler

    std::vector<TournamentTarget*> tournamentTargets; // still standing in the running round
    bool isTournamentOn = false;
    eng::Vec2 giftTimeInterval; // seconds: x the shortest, y the longest wait between normal events
    eng::RoutineHandle normalEventRoutine;
    eng::RoutineHandle tournamentRoutine;
    bool canFire = true; // soldiers may play their shot on a payout
    int currentEventTargetSize = 0;
    eng::Node* currentSpawnedTargets = nullptr;
    // Ranks the tournament can be played at (its target groups); set by the tournament.
    int tournamentRankCount = 0;
    // Told whenever a target of the round falls (the round panel's counter).
    std::function<void()> onTournamentTargetRemoved;

    eng::Event<> giftBoxEvent;
    eng::Event<> shootingEvent;
    eng::Event<> startShootingTournamentEvent;
    eng::Event<> startTournamentCountDownEvent;
    eng::Event<bool, float> preEndShootingTournamentEvent; // cleared, gold earned
    eng::Event<> endShootingTournamentEvent;

    // Start-up step (the game manager's fixed order).
    void Initialize();
    // The game runs: on the normal board the timer starts; during the tutorial it stays off.
    void Instance_onGameStart();

    // Stops a running timer and starts a new one with a full random wait.
    void StartNormalEventCountDown();
    void StopNormalEventCountDown();
    bool NormalEventCountDownRunning() const;

    void RaiseGiftEvent() { giftBoxEvent.Raise(); }
    void RaiseShootingEvent() { shootingEvent.Raise(); }
    // A normal event for a draw in [0, 1]: a special target at or below the chance, else a gift box.
    void RaiseNormalEvent(float draw);
    static bool IsSpecialTargetDraw(float draw) { return draw <= SPECIAL_TARGET_CHANCE; }

    // Takes the range over for a round at `rank`; refused (false) for a rank outside the ladder or
    // while a tournament runs.
    bool StartTournament(int rank);
    // Gives the range back after the round; does nothing unless a tournament runs.
    void EndShootingTournamentEvent();
    // A target of the round fell. Refused (logged) for one not in the list.
    void RemoveTournamentTargetFromList(TournamentTarget* target);
    // The shooting is over (time up or every target down): pay and tell the round panel. Once a round.
    void PreEndShootingTournamentEvent();
    // One press of the shoot button: every soldier on a spot fires at once.
    void TournamentTap();

    // The rank of the round being played (kept from its start), and its targets' health.
    int RoundRank() const { return roundRank; }
    int RoundTargetHealth() const;
    bool ShootingOver() const { return shootingOver; }
    bool ShootingOpen() const { return isTournamentOn && canFire && !shootingOver; }
    // The gold of a round: m × base per destroyed target, plus c × base when every target fell.
    static float TournamentGold(float targetMultiplier, float clearMultiplier, int prizeBase, int total, int left);

protected:
    void OnDestroy() override;

private:
    eng::Routine NormalEventTimer();
    void SubscribeRange();
    eng::Routine TournamentSequence(int rank);
    void SpawnRoundTargets(int rank);
    // Every soldier on a spot and not walking (the round's list kept at its start).
    template <typename F> void ForRangeSoldiers(F&& action);
    void AimAtFirstTarget();
    int PrizeBase() const;

    std::vector<class Soldier*> roundSoldiers;
    int roundRank = 0;
    bool shootingOver = false;
    eng::Subscription shootClick;
    std::vector<eng::Subscription> rangeHandlers;

    eng::Subscription gameStartHandler;
};

} // namespace game
