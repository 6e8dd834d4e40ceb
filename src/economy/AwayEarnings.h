#pragma once
// The earnings of an absence. While away, the soldiers on the range earn at one gold a minute for
// each gold a second they make on line, up to the away cap; the minutes the fire-rate boost still
// ran count at the doubled rate. Both the cold start and the return from the background use it.

namespace game
{

struct AwayEarnings
{
    float gold = 0.0f;
    bool capped = false;  // the absence reached the cap of hours
    float minutes = 0.0f; // minutes that earn: the absence, or the cap when it was reached

    // `secondsAway` below 0 (a clock moved backwards) is no time away. `boostSecondsLeft` is the
    // fire-rate boost left at departure; `rateWithoutBoost` and `rateWithBoost` are the range's gold
    // per second with the fire-rate multiplier taken as 1 and as 2.
    static AwayEarnings Compute(double secondsAway, int maxAwayHour, float boostSecondsLeft, float rateWithoutBoost,
                                float rateWithBoost);
    // The capped minutes of an absence.
    static float CappedMinutes(double secondsAway, int maxAwayHour, bool* capped);
};

} // namespace game
