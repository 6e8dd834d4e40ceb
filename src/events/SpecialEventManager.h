#pragma once
// The range's events besides the soldiers' steady work. In normal play one endless timer, at
// random intervals, either drops a gift box into the barracks (70 %) or sends a special target
// across the range (30 %). The timer is off during the tutorial and during a tournament. The
// manager also owns the tournament's state (`isTournamentOn`, `canFire`) and its six events, which
// the rest of the game listens to.
//
// The tournament's own sequence (the rank's targets, the countdown, the shooting, the pay) is built
// on top of StartTournament and EndShootingTournamentEvent; today they take the range over and give
// it back, with the normal timer stopped in between.

#include "core/Manager.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Routine.h"

#include <vector>

namespace game
{

class TournamentTarget;

class SpecialEventManager : public Manager<SpecialEventManager>
{
public:
    // A normal event's draw at or below this sends a special target; above, it drops a gift box.
    static constexpr float SPECIAL_TARGET_CHANCE = 0.3f;

    std::vector<TournamentTarget*> tournamentTargets; // still standing in the running round
    bool isTournamentOn = false;
    eng::Vec2 giftTimeInterval;   // seconds: x the shortest, y the longest wait between normal events
    eng::RoutineHandle normalEventRoutine;
    eng::RoutineHandle tournamentRoutine;
    bool canFire = true; // soldiers may play their shot on a payout
    int currentEventTargetSize = 0;
    // Ranks the tournament can be played at (its target groups); set by the tournament.
    int tournamentRankCount = 0;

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

protected:
    void OnDestroy() override;

private:
    eng::Routine NormalEventTimer();

    eng::Subscription gameStartHandler;
};

} // namespace game
