#pragma once
// The strip at the top of the screen: the gold balance, the player level with its progress bar and
// VIP badge, the gold-per-second rate, the settings button and the daily tournament button with its
// timers. It follows the player profile, the barracks, the targets and the tournament, and it keeps
// the wait between tournament rounds (`tournamentTimer`), which the save records.
//
// The tournament's ladder panel is built by the tournament itself; until it links itself through
// `tournament`, the tournament button stays hidden (a button that opens nothing is not shown).

#include "platform/Event.h"
#include "platform/LocalClock.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

#include <functional>
#include <string>
#include <vector>

namespace eng
{
class Button;
class Image;
class RectTransform;
class Text;
} // namespace eng

namespace game
{

class Barracks;
class Player;
class SettingsPanel;

class TopPanel : public eng::Component
{
public:
    // The inline coin picture in front of every gold text.
    static constexpr const char* GOLD_PREFIX = "<sprite=0> ";
    // The tournament button is offered above this player level.
    static constexpr int TOURNAMENT_MIN_LEVEL = 4;
    // Duration of the blocks' slides around a tournament round, seconds.
    static constexpr float SLIDE_DURATION = 0.25f;
    // The gold text's pop on a balance change, seconds.
    static constexpr float GOLD_POP_DURATION = 0.25f;

    // What the ladder panel of the daily tournament answers and does. Set by the tournament when it
    // exists; every entry may be empty.
    struct TournamentLink
    {
        std::function<void()> openTournamentPanel;
        std::function<void(bool shown)> setPlayButtonState; // the play button (the wait text shows otherwise)
        std::function<void(bool shown)> showDailyTime;      // the ladder's wait block
        std::function<void(const std::string&)> showDailyTimerText;
        std::function<int()> rankCount; // ranks of the ladder
    };

    eng::Image* playerLevelProgress = nullptr; // fill 0..1
    eng::Text* playerLevelText = nullptr;
    eng::Node* badgeGO = nullptr;     // pops on progress
    eng::Node* fullBadgeGO = nullptr; // slides out during a tournament
    eng::Text* coinText = nullptr;
    eng::Node* coinGO = nullptr; // slides up during a tournament
    eng::Text* coinPerSecondText = nullptr;
    eng::Button* shootingTournamentEventButton = nullptr;
    eng::Text* shootingTournamentEventTimerText = nullptr;
    eng::Node* buttonGlowFX = nullptr;
    eng::Node* dailyTournamentCanvas = nullptr;
    std::vector<std::string> playerRankSprite; // VIP badge per tier (index = tier)
    eng::Image* badgeImage = nullptr;
    // Opens the settings panel (its canvas first).
    eng::Button* settingsButton = nullptr;
    SettingsPanel* settingsPanel = nullptr;

    float tournamentTimer = 0.0f; // seconds left of the wait before the next round; saved
    float oldNumber = 0.0f;       // last balance shown
    std::string coinPerSecString = " /s";
    float tournamentTimeInterval = 0.0f; // the wait between rounds, seconds (the game manager's)
    float goldPerSec = 0.0f;             // last rate shown
    float originalGoldPerSec = 0.0f;     // base rates of the soldiers on spots, summed
    eng::RectTransform* tournamentButtonRect = nullptr;
    eng::RectTransform* badgeRect = nullptr;
    eng::RectTransform* coinRect = nullptr;
    Player* player = nullptr;
    Barracks* barracks = nullptr;
    std::string tournamentLitSprite;
    eng::Vec2 oriCoinAnchoredPos;

    TournamentLink tournament;

    // Start-up step (the game manager's fixed order).
    void Initialize();
    // Recomputes and shows the gold per second.
    void UpdateGPS();
    // Animates the level bar to amount / maximum; a full bar restarts from 0 to the remainder.
    void UpdatePlayerLevelProgress(float amount, float maximum);
    void ShowLevelText(int level);
    // Pops the gold text: up to 1.2 over `duration`, back to 1 after 0.1 s.
    void CoinTextAnim(float duration);
    // Seconds spent in the background shorten a running wait.
    void CheckTimers(float seconds);
    // Lit: the lit sprite and the glow; unlit: the disabled sprite and the timer text.
    void SetEventButtonState(bool lit);
    void OpenTournamentPanel();
    // The VIP badge of a tier (1 to 3).
    void ShowVIPBadge(int tier);

    // The tournament's steps (raised by the event scheduler).
    void Instance_startShootingTournamentEvent();
    void Instance_preEndShootingTournamentEvent(bool cleared, float gold);
    void Instance_endShootingTournamentEvent();
    // The ladder started over (10:00): with no wait running the tournament is offered again.
    void OnLadderReset();

    // The wait was restored from the save (or started fresh) at the game's start.
    bool HasRestored() const { return restored; }
    bool TournamentAvailable() const { return static_cast<bool>(tournament.openTournamentPanel); }
    bool TournamentButtonShown() const;
    bool IsLit() const { return lit; }
    bool IntervalTimerRunning() const;
    bool DailyCountDownRunning() const;

    // "mm:ss" of a wait; "hh:mm" of the time to the daily reset (hours keep counting past a day).
    static std::string IntervalTimerText(float seconds);
    static std::string DailyTimerText(double seconds);
    // The next daily reset after `now`: today at 10:00 before 10:00, else tomorrow at 10:00.
    static eng::DateTime NextDailyReset(const eng::DateTime& now);

protected:
    void OnDestroy() override;

private:
    void Instance_onGameStart();
    void Instance_playerLevelUpEvent();
    void ShowGold(float balance);
    void ShowTournamentButton(bool glow);
    void SetPlayButton(bool shown);
    int RankCount() const;
    bool AllRanksCleared() const;
    // The ladder has nothing left today: countdown to the reset, no play button, no wait text.
    void EnterAllClearedState();
    void StartIntervalTimer();
    void StartDailyResetCountDown();
    eng::Routine IntervalTimer();
    eng::Routine DailyResetCountDown();
    void OpenSettings();

    eng::RoutineHandle intervalRoutine;
    eng::RoutineHandle dailyRoutine;
    eng::Sequence coinPop;
    eng::Sequence badgePop;
    eng::Sequence levelFill;
    bool lit = false;
    bool restored = false;
    std::vector<eng::Subscription> subscriptions;
    eng::Subscription levelUpWatch; // only while the tournament button waits for level 5
    eng::Subscription tournamentClick;
    eng::Subscription settingsClick;
};

} // namespace game
