/*
 * Counts a shown advertisement down and lets TryClose succeed only once the count has reached
 * zero, while Hide clears everything at once.
 */
#include "platform/kits/HouseAdOverlay.h"

#include <algorithm>

namespace eng
{

void HouseAdOverlay::Open(AdKind kind, float countdownSeconds)
{
    state.visible = true;
    state.kind = kind;
    // Zero or negative seconds make the overlay closable from the start.
    state.remainingSeconds = std::max(0.0f, countdownSeconds);
    state.canClose = state.remainingSeconds <= 0.0f;
}

void HouseAdOverlay::Advance(float seconds)
{
    if (!state.visible || state.canClose)
    {
        return;
    }
    state.remainingSeconds = std::max(0.0f, state.remainingSeconds - seconds);
    state.canClose = state.remainingSeconds <= 0.0f;
}

bool HouseAdOverlay::TryClose()
{
    if (!state.visible || !state.canClose)
    {
        return false;
    }
    state.visible = false;
    return true;
}

void HouseAdOverlay::Hide()
{
    state = {};
}

} // namespace eng
