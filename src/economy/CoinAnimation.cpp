/*
 * Moves reward coins with overlapping tweens and timed routines. Spread sends coins out from the
 * centre, Fly brings them to the counter, and Land resets each one for the next burst. The public
 * methods combine these steps for the main and extra sets, which share the same spread positions.
 * Reward callbacks run on their own timer in Fly, apart from the coin tweens.
 */
#include "economy/CoinAnimation.h"

#include "core/Util.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace game
{

eng::Vec2 CoinAnimation::SpreadPosition(std::size_t i) const
{
    // A designer list shorter than the coin list leaves the extra coins at the centre.
    return i < transformList.size() ? transformList[i] : eng::Vec2{0.0f, 0.0f};
}

// Resets the main coins only. The extra coins are spread without the endless bob, and Land puts
// them away after their flight.
void CoinAnimation::HideCoin()
{
    for (eng::RectTransform* coin : coinRectList)
    {
        if (coin == nullptr)
        {
            continue;
        }
        // The endless bob would otherwise pile up under the next showing's.
        eng::DOKill(coin->GetNode());
        // Spread starts from wherever the coin is, so it has to be back at the centre first.
        coin->anchoredPosition = {0.0f, 0.0f};
        coin->GetNode().localScale = eng::Vec3::One();
        coin->GetNode().SetActive(false);
    }
}

void CoinAnimation::Spread(const std::vector<eng::RectTransform*>& coins, bool bob)
{
    eng::Random& random = GetEngine().random;
    // A null entry still uses up its index, so coins[2] goes to transformList[2] even when
    // coins[1] is null.
    for (std::size_t i = 0; i < coins.size(); ++i)
    {
        eng::RectTransform* coin = coins[i];
        if (coin == nullptr)
        {
            continue;
        }
        coin->GetNode().SetActive(true);
        // Each coin grows only as it leaves the centre (slower than it moves), so the burst never
        // covers what the panel shows there (the amount).
        coin->GetNode().localScale = eng::Vec3::Zero();
        eng::DOScale(coin->GetNode(), 1.0f, SPREAD_DURATION).SetEase(eng::Ease::InQuad);
        eng::Tween move = eng::DOAnchorPos(*coin, SpreadPosition(i), SPREAD_DURATION).SetEase(eng::Ease::OutSine);
        if (bob)
        {
            // A period drawn for each coin keeps them from bobbing in step.
            const float period = random.Range(0.5f, 1.0f);
            // The bob is relative, so it may start only once the coin has reached its place: one
            // spread to y 30 swings between 30 and 20.
            move.OnComplete(
                [coin, period]
                {
                    eng::DOAnchorPosY(*coin, BOB_HEIGHT, period)
                        .SetRelative()
                        .SetLoops(-1, eng::LoopType::Yoyo)
                        .SetEase(eng::Ease::InOutSine);
                });
        }
    }
}

void CoinAnimation::DoSplitFloatAnimation()
{
    Spread(coinRectList, true);
}

void CoinAnimation::DoSplitAnimation()
{
    Spread(coinRectList, false);
}

void CoinAnimation::Fly(const std::vector<eng::RectTransform*>& coins, Callback callback, bool popCounter)
{
    StartRoutine(Util::WaitTime(nullptr, std::move(callback), FLY_DURATION));
    auto* target = destination != nullptr ? eng::RectTransform::Of(*destination) : nullptr;
    for (eng::RectTransform* coin : coins)
    {
        if (coin == nullptr)
        {
            continue;
        }
        // Without a destination the coin tweens to its own position, so it still lands and is
        // hidden after the usual time.
        const eng::Vec2 end = target != nullptr ? target->Position() : coin->Position();
        GetEngine()
            .tweens
            .To<eng::Vec2>([coin] { return coin->Position(); }, [coin](eng::Vec2 p) { coin->SetPosition(p); }, end,
                           FLY_DURATION)
            .SetEase(eng::Ease::InQuad)
            .SetLink(&coin->GetNode())
            .OnComplete([this, coin, popCounter] { Land(*coin, popCounter); });
    }
}

void CoinAnimation::Land(eng::RectTransform& coin, bool popCounter)
{
    eng::DOKill(coin.GetNode()); // ends the bob (and a spread cut short)
    coin.anchoredPosition = {0.0f, 0.0f};
    coin.GetNode().localScale = eng::Vec3::One();
    coin.GetNode().SetActive(false);
    // Only main coins ask for the pop, once per coin landed; the hook may be unset.
    if (popCounter && popGoldCounter)
    {
        popGoldCounter(FLY_DURATION);
    }
}

void CoinAnimation::DoFlyAnimation(Callback callback)
{
    Fly(coinRectList, std::move(callback), true);
}

void CoinAnimation::DoExtraFlyAnimation(Callback callback)
{
    Fly(extraCoinRectList, std::move(callback), false);
}

void CoinAnimation::DoExtraCoin(Callback first, Callback second)
{
    StartRoutine(ExtraCoinRoutine(std::move(first), std::move(second)));
}

// The main coins are expected to be spread already. Their callback comes about 0.7 s after the
// start; the extra coins leave at 0.5 s, so the second callback comes at about 1.2 s.
eng::Routine CoinAnimation::ExtraCoinRoutine(Callback first, Callback second)
{
    DoFlyAnimation(std::move(first));
    Spread(extraCoinRectList, false);
    co_await eng::WaitSeconds(0.5f);
    DoExtraFlyAnimation(std::move(second));
}

void CoinAnimation::DoFastAnimation(Callback callback)
{
    StartRoutine(FastAnimationRoutine(std::move(callback)));
}

eng::Routine CoinAnimation::FastAnimationRoutine(Callback callback)
{
    DoSplitAnimation();
    // Shorter than the 0.5 s spread, so the coins turn toward the counter before they are fully
    // out.
    co_await eng::WaitSeconds(0.3f);
    DoFlyAnimation(std::move(callback));
}

void CoinAnimation::DoFastExtraAnimation(Callback first, Callback second)
{
    StartRoutine(FastExtraAnimationRoutine(std::move(first), std::move(second)));
}

// The main coins leave at about 0.3 s and pay at 1.0 s. The extra coins spread at 0.3 s, leave at
// 0.65 s and pay at 1.35 s.
eng::Routine CoinAnimation::FastExtraAnimationRoutine(Callback first, Callback second)
{
    DoFastAnimation(std::move(first));
    co_await eng::WaitSeconds(0.3f);
    Spread(extraCoinRectList, false);
    co_await eng::WaitSeconds(0.35f);
    DoExtraFlyAnimation(std::move(second));
}

} // namespace game
