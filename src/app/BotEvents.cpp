// The bot's play of the range's events: special targets tapped while they cross the range, and the
// daily tournament from its lit button on the top panel through the ladder, the round and the reward.

#include "app/Bot.h"
#include "app/BotView.h"

namespace app
{

bool Bot::PlayEvents(const ScreenView& view, double now, double& settle)
{
    settle = DECIDE_SECONDS;
    // The idle bot only waits.
    if (strategy == Strategy::Idle)
    {
        return false;
    }
    // A special target pays for every tap while it runs: the first one on the range is tapped.
    if (!view.specialTargets.empty())
    {
        Tap(now, view.specialTargets.front());
        ++specialTaps;
        return true;
    }
    // The round: the shoot button makes every soldier on the range fire, as fast as a finger goes.
    // Its taps change nothing the bot watches, so they are not counted as fruitless.
    if (const Element* shoot = view.Tappable("TournamentShootButton"))
    {
        Tap(now, shoot->centre, false);
        settle = SHOOT_SECONDS;
        return true;
    }
    // The reward: greedy doubles it with an advertisement (the double ends the tournament too).
    if (strategy == Strategy::Greedy && Press(view, now, "TournamentDoubleButton"))
    {
        ++rewardsDoubled;
        return true;
    }
    if (Press(view, now, "TournamentNextButton"))
    {
        return true;
    }
    // The ladder: play the next rank when a round is offered, otherwise leave it.
    if (Press(view, now, "PlayButton"))
    {
        ++tournamentsPlayed;
        return true;
    }
    if (Press(view, now, "ExitButton"))
    {
        ladderRestUntil = now + LADDER_REST_SECONDS;
        return true;
    }
    // The top panel's tournament button opens the ladder only when lit (its sprite without "-off").
    if (const Element* button = view.Tappable("TournamentButton");
        button != nullptr && !button->sprite.ends_with("-off") && now >= ladderRestUntil)
    {
        Tap(now, button->centre);
        return true;
    }
    return false;
}

} // namespace app
