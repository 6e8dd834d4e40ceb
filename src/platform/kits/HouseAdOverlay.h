#pragma once
// The full-screen house advertisement: a countdown in simulated seconds, after which the close
// control works. Closing a rewarded advertisement earns its reward. Plain logic; the desktop ads
// kit drives it on its worker, and a view reads its state to draw it.

#include "platform/kits/AdsKit.h"

namespace eng
{

class HouseAdOverlay
{
public:
    struct State
    {
        bool visible = false;
        AdKind kind = AdKind::Interstitial;
        float remainingSeconds = 0.0f; // until the close control works
        bool canClose = false;
    };

    void Open(AdKind kind, float countdownSeconds);
    void Advance(float seconds);
    // True when the advertisement closed; false while the countdown runs or nothing shows.
    bool TryClose();
    void Hide();
    const State& Current() const { return state; }
    bool Visible() const { return state.visible; }
    // Whether closing it earns a reward: only for a rewarded advertisement watched to the end.
    bool Rewards() const { return state.visible && state.kind == AdKind::Rewarded && state.canClose; }

private:
    State state;
};

} // namespace eng
