/*
 * Finds the ladder's next turn from the calendar date and hour, and judges saved ranks by
 * comparing whole day numbers.
 */
#include "events/DailyLadder.h"

#include <cmath>

namespace game
{

eng::DateTime DailyLadder::NextReset(const eng::DateTime& now)
{
    const eng::DateTime today = eng::DateTime::FromCivil(now.Year(), now.Month(), now.Day(), RESET_HOUR);
    return now.Hour() < RESET_HOUR ? today : today.AddSeconds(86400.0);
}

bool DailyLadder::SameLadderDay(const eng::DateTime& saved, const eng::DateTime& now)
{
    const double days = std::floor(now.Seconds() / 86400.0) - std::floor(saved.Seconds() / 86400.0);
    // A save dated after now gives zero or less, so its ranks are kept.
    if (days <= 0.0)
    {
        return true;
    }
    // Yesterday's ranks last until this morning's 10:00.
    return days == 1.0 && now.Hour() < RESET_HOUR;
}

} // namespace game
