/*
 * Turns an absence into gold by capping its length in minutes and pricing the boosted and plain
 * minutes at their own rates.
 */
#include "economy/AwayEarnings.h"

namespace game
{

float AwayEarnings::CappedMinutes(double secondsAway, int maxAwayHour, bool* capped)
{
    const float seconds = secondsAway > 0.0 ? static_cast<float>(secondsAway) : 0.0f;
    const auto hours = static_cast<float>(maxAwayHour);
    const bool reached = seconds / 3600.0f >= hours;
    if (capped != nullptr)
    {
        *capped = reached;
    }
    // With a cap of 2 hours, 5400 s gives 90 minutes, while 9000 s gives 120 and counts as capped.
    return reached ? hours * 60.0f : seconds / 60.0f;
}

AwayEarnings AwayEarnings::Compute(double secondsAway, int maxAwayHour, float boostSecondsLeft, float rateWithoutBoost,
                                   float rateWithBoost)
{
    AwayEarnings result;
    result.minutes = CappedMinutes(secondsAway, maxAwayHour, &result.capped);
    const float seconds = secondsAway > 0.0 ? static_cast<float>(secondsAway) : 0.0f;
    // The boost outlasted the absence, so there are no plain minutes to split off.
    if (boostSecondsLeft > seconds)
    {
        result.gold = result.minutes * rateWithBoost;
        return result;
    }
    // The boosted minutes are not cut to the cap: a boost longer than the cap still earns its
    // doubled share.
    const float boostMinutes = boostSecondsLeft > 0.0f ? boostSecondsLeft / 60.0f : 0.0f;
    // Away 3600 s with 600 s of boost, under the cap, at rates 5 and 10: 50 * 5 + 10 * 10 = 350.
    result.gold = (result.minutes - boostMinutes) * rateWithoutBoost + boostMinutes * rateWithBoost;
    return result;
}

} // namespace game
