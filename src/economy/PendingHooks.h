#pragma once
// Calls from the player profile into parts of the game that are built later: the barracks. Each entry is empty
// until its part exists; that part sets it when it is initialised (or replaces the call with a
// direct one and removes the entry). An empty entry does nothing.

#include <functional>
#include <string>
#include <utility>

namespace game
{

struct PendingHooks
{
    // Barracks (development keys): income and time multiplier one step up (true) or down.
    std::function<void(bool up)> stepIncomeMultiplyer;
    std::function<void(bool up)> stepTimeMultiplyer;
    // Every training soldier that is not walking starts aiming (development key).
    std::function<void()> startTrainingSoldiersAiming;

    template <typename F, typename... Args> static void Call(const F& hook, Args&&... args)
    {
        if (hook)
        {
            hook(std::forward<Args>(args)...);
        }
    }
};

} // namespace game
