#pragma once
// A bot that plays through the screen: it looks at what a player sees (elements by name, their
// places, pictures, texts and whether they take taps), decides, and sends taps and drags through
// a ScriptPlayer, the path a script takes. It never calls the game.
//
//   greedy  spends as soon as it can, merges every pair, keeps every spot filled with its best
//           soldiers, taps the spots' timers when it has nothing else to do, taps special
//           targets, plays every tournament round it is offered and doubles its reward;
//   casual  plays like greedy, without the timer taps and the doubling, for a few minutes every
//           few hours (a tournament round waiting then is played);
//   idle    buys and fills the range once, then waits.
// Every strategy opens gift boxes and closes pop-ups (buttons named like "...CloseButton") and
// advertisements once they can be closed; greedy also doubles rewards, takes free upgrades, runs
// the fire-rate boost and unlocks every target it can.
// It taps only what a tap reaches (nothing under a panel, a dim or an advertisement), and gives up
// for a while on a point whose taps change nothing on the screen.

#include "app/BotView.h"
#include "app/InputScript.h"
#include "platform/ui/InputSource.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app
{

class Bot : public eng::InputSource
{
public:
    enum class Strategy
    {
        Greedy,
        Casual,
        Idle,
    };
    static constexpr double DECIDE_SECONDS = 0.2;  // a look at the screen at most this often
    static constexpr double SETTLE_SECONDS = 0.35; // after a drag, for the soldier to land
    static constexpr double DRAG_SECONDS = 0.2;
    static constexpr double SHOOT_SECONDS = 0.1;        // between taps on the tournament's shoot button
    static constexpr double LADDER_REST_SECONDS = 60.0; // a ladder with nothing to play is not reopened before
    // A point tapped this many times in a row with nothing changing on the screen is left alone
    // for a while: whatever is there does not take the taps the bot thinks it does.
    static constexpr int FRUITLESS_TAPS = 8;
    static constexpr double FRUITLESS_REST_SECONDS = 30.0;
    static constexpr double CASUAL_SESSION_SECONDS = 5.0 * 60.0;
    static constexpr double CASUAL_PERIOD_SECONDS = 3.0 * 3600.0;
    // Over the range, above every spot: a release there sends a soldier to the first free spot.
    static constexpr eng::Vec2 RANGE_POINT{540.0f, 40.0f};

    explicit Bot(Strategy playStyle) : strategy(playStyle) {}
    static std::unique_ptr<Bot> Named(const std::string& name);

    void BeforeFrame(eng::Engine& engine) override;
    bool Finished() const override { return false; }
    const std::string& Error() const override { return player.Error(); }

    // Actions sent so far, by kind (for the report and the tests).
    int taps = 0;
    int drags = 0;
    int specialTaps = 0;       // taps on special targets
    int tournamentsPlayed = 0; // rounds started from the ladder
    int rewardsDoubled = 0;    // tournament rewards doubled
    int fruitlessPoints = 0;   // points given up on after taps that changed nothing

private:
    // One action, or false when there is nothing to do; `settle` is how long to wait after it.
    bool Decide(const ScreenView& view, double now, double& settle);
    // Special targets crossing the range and the daily tournament, from the lit button to the reward.
    bool PlayEvents(const ScreenView& view, double now, double& settle);
    // The greedy and casual grid moves: merges, recalls and sending the best soldiers up.
    bool Moves(const std::vector<ScreenView::Soldier>& idle, const std::vector<ScreenView::Soldier>& ranged, int free,
               double now);
    // The shop panels (BotShop.cpp): false when the bot leaves them alone this look.
    bool DecideShop(const ScreenView& view, double now, double& settle);
    bool Playing(double now) const;
    // `watched`: the tap should change the screen (false for taps that only speed things up).
    void Tap(double now, eng::Vec2 at, bool watched = true);
    // Leaves out of the view what lies at a point given up on.
    void ForgetFruitless(ScreenView& view, double now) const;
    // The tutorial's guides: does what the finger on the screen asks for, the tap or the drag it
    // shows (BotTutorial.cpp).
    bool DecideTutorial(const ScreenView& view, double now, double& settle);
    // The tournament and gallery guides: the pointed stand-in, then play in the ladder or the
    // gallery's exit (BotTutorial.cpp).
    bool DecideTutorialGuides(const ScreenView& view, double now);
    // Taps the first button of that name that takes taps now; false when there is none.
    bool Press(const ScreenView& view, double now, std::string_view name);
    void Drag(double now, eng::Vec2 from, eng::Vec2 to);
    // The pop-ups' own decisions (advertisements, rewards, offers, the codex's targets); false
    // leaves the look to the rest of Decide.
    bool DecidePopups(const ScreenView& view, double now, double& settle);

    Strategy strategy;
    ScriptPlayer player;
    double nextLook = 0.0;
    bool deleting = false;        // a soldier was dropped on the bin: the question is ours to answer
    bool rangeFilled = false;     // idle: the range was full once
    double nextGalleryLook = 0.0; // game seconds: the gallery is opened again from then on
    bool codexSeen = false;       // the codex was opened once
    bool vipTiersTaken = false;   // greedy: the VIP panel was seen with no tier left to take
    std::size_t timerTurn = 0;
    double ladderRestUntil = 0.0; // the ladder was left without a round to play
    // The last watched tap and the screen it was sent on, to notice taps that change nothing.
    struct Fruitless
    {
        eng::Vec2 at;
        double until;
    };
    std::size_t lookSummary = 0;
    bool tapped = false;
    eng::Vec2 lastTap;
    std::size_t lastTapSummary = 0;
    int sameTaps = 0;
    std::vector<Fruitless> fruitless;
    double adsBackAt = 0.0; // after a failed advertisement, the next one is asked for from then
    // A guide's stand-in was pressed: its ladder is left by play, its gallery by the exit.
    bool tournamentGuideOpened = false;
    bool galleryGuideOpened = false;
};

} // namespace app
