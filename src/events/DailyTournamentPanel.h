#pragma once
// The ladder panel of the daily tournament, opened by the top panel's tournament button: one row
// per rank with its badge, name and grand prize (following the best soldier owned), which ranks
// are cleared today, the countdown to the ladder's reset at 10:00 and the play button that starts
// the next rank. The rows are rebuilt from the player's ranks cleared today, which the profile
// restores by the ladder's day (see DailyLadder).

#include "barracks/Prefab.h"
#include "events/TournamentRank.h"
#include "platform/Event.h"
#include "platform/LocalClock.h"
#include "platform/Node.h"
#include "platform/Routine.h"

#include <string>
#include <vector>

namespace eng
{
class Button;
class RectTransform;
class Text;
} // namespace eng

namespace game
{

class Soldier;
class TopPanel;

class DailyTournamentPanel : public eng::Component
{
public:
    // The countdown fires once the time left is below this, seconds (late frames included).
    static constexpr double RESET_WINDOW = 1.0;

    eng::Text* timerText = nullptr;
    std::vector<std::string> rankSprites;
    std::vector<std::string> rankNames; // its length is the number of ranks
    eng::Node* rankSpawnPoint = nullptr;
    Prefab tournamentRankPrefab; // a row, with a TournamentRank on the node it returns
    eng::Button* exitButton = nullptr;
    eng::Button* playButton = nullptr;
    eng::Node* dailyTimeGO = nullptr;
    eng::Text* dailyTimerText = nullptr;
    eng::RectTransform* panelRect = nullptr;
    eng::Node* dailyTournamentCanvas = nullptr;
    std::vector<TournamentRank*> tournamentRankList;

    // Start-up step: waits for the game's start to build the ladder; links the top panel.
    void Initialize(TopPanel* topPanel);

    void SetPlayButtonState(bool state);
    void OpenTournamentPanel();
    void CloseTournamentPanel();
    // The play button: starts the rank to play today.
    void PlayTournament();
    // The ladder starts over (the 10:00 countdown).
    void ResetLadder();

    int RankCount() const { return static_cast<int>(rankNames.size()); }
    bool IsOpen() const;
    // The grand prize of rank i at the prize base `base`.
    float ClearPrize(int rank, int base) const;
    // "hh:mm:ss" of a time span (hours keep counting past a day); 0 for negative spans.
    static std::string TimeSpanText(double seconds);
    // The target the countdown waits for: the next 10:00 after `now`.
    eng::DateTime CountdownTarget() const { return countdownTarget; }

protected:
    void OnDestroy() override;

private:
    void Instance_onGameStart();
    void Instance_onNewSoldierTypeUnlocked(Soldier* soldier);
    void Instance_endShootingTournamentEvent();
    void BuildRows(int cleared, int base);
    // Every row's prize at the prize base `base`; the states stay.
    void RefreshPrizes(int base);
    void ShowStates(int cleared);
    int PrizeBase() const;
    eng::Routine DailyResetCountDown();

    TopPanel* topPanel = nullptr;
    eng::DateTime countdownTarget;
    const eng::Text* timerShownOn = nullptr; // the label and the whole seconds it shows
    long timerShown = -1;
    eng::RoutineHandle countdownRoutine;
    std::vector<eng::Subscription> subscriptions;
    eng::Subscription playClick;
    eng::Subscription exitClick;
};

} // namespace game
