#pragma once
// The burst of coin pictures on reward panels: the coins spread out from the panel's centre,
// float, then fly to the gold counter, which pops as they arrive. A second set of extra coins plays
// the same flight for doubled rewards. Each flight calls back 0.7 s after it starts, whether or not
// any coin exists, and the reward panels add the gold at that moment.
//
// The component belongs on an object that stays active while the coins fly, so a panel that closes
// as its coins leave still gets its callbacks.

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Routine.h"

#include <functional>
#include <vector>

namespace eng
{
class RectTransform;
}

namespace game
{

class CoinAnimation : public eng::Component
{
public:
    static constexpr float SPREAD_DURATION = 0.5f;
    static constexpr float FLY_DURATION = 0.7f;
    static constexpr float BOB_HEIGHT = -10.0f;

    using Callback = std::function<void()>;

    std::vector<eng::RectTransform*> coinRectList;      // the main coins
    eng::Node* destination = nullptr;                   // the gold counter the coins fly to
    std::vector<eng::Vec2> transformList;               // where coin i spreads to (local position)
    std::vector<eng::RectTransform*> extraCoinRectList; // the coins of a doubled reward
    // Pops the gold counter as a coin lands (the top panel's counter animation).
    std::function<void(float duration)> popGoldCounter;

    void HideCoin();
    void DoSplitFloatAnimation();
    void DoSplitAnimation();
    void DoFlyAnimation(Callback callback);
    void DoExtraFlyAnimation(Callback callback);
    void DoExtraCoin(Callback first, Callback second);
    void DoFastAnimation(Callback callback);
    void DoFastExtraAnimation(Callback first, Callback second);

    eng::Routine ExtraCoinRoutine(Callback first, Callback second);
    eng::Routine FastAnimationRoutine(Callback callback);
    eng::Routine FastExtraAnimationRoutine(Callback first, Callback second);

private:
    void Spread(const std::vector<eng::RectTransform*>& coins, bool bob);
    void Fly(const std::vector<eng::RectTransform*>& coins, Callback callback, bool popCounter);
    void Land(eng::RectTransform& coin, bool popCounter);
    eng::Vec2 SpreadPosition(std::size_t i) const;
};

} // namespace game
