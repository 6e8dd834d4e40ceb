#pragma once
// A bot that plays through the screen: it looks at what a player sees (elements by name, their
// places, pictures, texts and whether they take taps), decides, and sends taps and drags through
// a ScriptPlayer, the path a script takes. It never calls the game.
//
//   greedy  spends as soon as it can, merges every pair, keeps every spot filled with its best
//           soldiers, taps the spots' timers when it has nothing else to do;
//   casual  plays like greedy, without the taps, for a few minutes every few hours;
//   idle    buys and fills the range once, then waits.
// Every strategy opens gift boxes and closes pop-ups (buttons named like "...CloseButton") and
// advertisements once they can be closed; greedy also doubles rewards, takes free upgrades, runs
// the fire-rate boost and unlocks every target it can.

#include "app/InputScript.h"
#include "platform/ui/InputSource.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app
{

struct ScreenView;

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

private:
    // One action, or false when there is nothing to do; `settle` is how long to wait after it.
    bool Decide(const ScreenView& view, double now, double& settle);
    bool Playing(double now) const;
    void Tap(double now, eng::Vec2 at);
    // Taps the first button of that name that takes taps now; false when there is none.
    bool Press(const ScreenView& view, double now, std::string_view name);
    void Drag(double now, eng::Vec2 from, eng::Vec2 to);
    // The pop-ups' own decisions (advertisements, rewards, offers, the codex's targets); false
    // leaves the look to the rest of Decide.
    bool DecidePopups(const ScreenView& view, double now, double& settle);

    Strategy strategy;
    ScriptPlayer player;
    double nextLook = 0.0;
    bool deleting = false;    // a soldier was dropped on the bin: the question is ours to answer
    bool rangeFilled = false; // idle: the range was full once
    std::size_t timerTurn = 0;
    double adsBackAt = 0.0; // after a failed advertisement, the next one is asked for from then
};

} // namespace app
