#pragma once
// The round as the player sees it: it slides in where the grid was with the rank being played,
// counts 3-2-1-GO while the targets rise, then shows the seconds left and the targets left while
// the player taps the shoot button. A clear brings the winner banner and confetti, time-up the
// time-over banner; either way the reward panel slides in after it.

#include "events/TournamentRank.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

#include <string>

namespace eng
{
class Image;
class RectTransform;
class Text;
} // namespace eng

namespace game
{

class DailyTournamentPanel;
class TournamentRewardPanel;

class TournamentMergePanel : public eng::Component
{
public:
    // The banners come down to this height, canvas units.
    static constexpr float BANNER_HEIGHT = -50.0f;
    static constexpr float SLIDE_DURATION = 0.25f;
    // How far past the left edge the panel waits while the reward panel shows, canvas units.
    static constexpr float HAND_OVER_MARGIN = 40.0f;

    eng::Image* tournamentFillCounter = nullptr;
    TournamentRank* tournamentRank = nullptr;
    eng::Text* tournamentTimerText = nullptr;
    eng::Text* tournamentCounterText = nullptr;
    eng::RectTransform* tournamentCounterRect = nullptr;
    eng::Text* askToTapText = nullptr;
    eng::RectTransform* timerOverRect = nullptr;
    eng::RectTransform* winnerRect = nullptr;
    eng::Node* confettiParticle = nullptr;
    DailyTournamentPanel* tournamentPanel = nullptr;
    float startTimer = 0.0f;
    bool stopTour = false;
    int maxString = 0;
    eng::Vec2 timerOverOriPos;
    eng::Vec2 winnerOriPos;
    eng::RectTransform* myRect = nullptr;
    eng::RectTransform* rewardPanelRect = nullptr;
    TournamentRewardPanel* rewardPanel = nullptr;
    int amtCleared = 0;

    // Start-up: the scheduler's round events.
    void Initialize();
    // The round begins at `rank` (the barracks' tournament start).
    void StartMerge(int rank);
    // A target fell: the bar, and targets left of the total.
    void SetTournamentCounterText();

    // "0.00" of a number of seconds.
    static std::string ClockText(float seconds);

protected:
    void OnDestroy() override;

private:
    void Instance_startTournamentCountDownEvent();
    void Instance_preEndShootingTournamentEvent(bool cleared, float gold);
    void Instance_endShootingTournamentEvent();
    eng::Routine ClockRoutine();
    eng::Routine EndRoutine(bool cleared, float gold);
    void SetTimerText(const std::string& text);
    void StopPulse();

    float restX = 0.0f; // where both panels wait between rounds (the grid sends them there too)
    eng::RoutineHandle clockRoutine;
    eng::RoutineHandle endRoutine;
    eng::Tween pulse;
    std::vector<eng::Subscription> subscriptions;
};

} // namespace game
