#pragma once
// The day of the tournament ladder: it turns over at 10:00 local time, not at midnight. A save from
// yesterday read before 10:00 still belongs to the ladder's day and keeps its ranks; read at 10:00
// or later, or two or more days later, or with a time that does not read, the ladder starts fresh.

#include "platform/LocalClock.h"

namespace game
{

struct DailyLadder
{
    // The hour (local time) at which the ladder starts over.
    static constexpr int RESET_HOUR = 10;

    // The next turn of the ladder after `now`: today at 10:00 before 10:00, else tomorrow at 10:00.
    static eng::DateTime NextReset(const eng::DateTime& now);
    // Whether ranks saved at `saved` still count at `now`.
    static bool SameLadderDay(const eng::DateTime& saved, const eng::DateTime& now);
};

} // namespace game
