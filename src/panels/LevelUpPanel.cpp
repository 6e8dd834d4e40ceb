/*
 * Pays a level's gold, then plays a staged entrance in which each step starts the next from its
 * completion callback. PopulateData fills the parts and picks Entrance or BearEntrance; both meet
 * again in FillRewardThenReveal and RevealChain, which ends with the buttons. Double and Next
 * finish a showing through Close, then run the caller's callback, AfterClose and the event, in
 * that order. `current` identifies the showing on screen, and the entrance steps compare weak
 * pointers with it so that leftovers of an ended showing stop at their next check. Initialize has
 * to run before the first PopulateData, because it records rest positions used later.
 */
#include "panels/LevelUpPanel.h"

#include "audio/AudioManager.h"
#include "core/Util.h"
#include "economy/CoinAnimation.h"
#include "economy/Player.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/ServiceLinks.h"

#include <string>

namespace game
{

namespace
{
constexpr float POP = 0.35f; // the pop-in of the panel, header, badge, wings and buttons
constexpr float QUICK_POP = 0.175f;
constexpr float NEXT_WAIT = 0.75f; // the double button shows this long before the next button

void AddGold(float gold)
{
    if (Player* player = Player::TryGet())
    {
        player->SetPlayerCurrency(player->PlayerCurrency() + gold);
    }
}

void FadeSound(bool up)
{
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->FadeRangeSFXPlayer(up ? audio->sfxMaxVol : 0.0f, 0.5f);
        audio->FadeBGMVolume(up ? audio->bgmMaxVol : 0.0f, 0.5f);
    }
}

// Takes a pointer to member so that callers can name a clip without holding an AudioManager; when
// there is none, nothing plays.
void Play(eng::AudioClipPtr AudioManager::*clip)
{
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlaySFX(audio->*clip);
    }
}

void Hide(eng::Node* node)
{
    if (node != nullptr)
    {
        node->localScale = eng::Vec3::Zero();
    }
}

// Scales a hidden part to full size with an out-back ease, then runs `done`.
void PopIn(eng::Node* node, float duration, std::function<void()> done = nullptr, float delay = 0.0f)
{
    eng::RectTransform* rect = node != nullptr ? eng::RectTransform::Of(*node) : nullptr;
    // A missing part counts as already shown: `done` runs at once, without the duration or the
    // delay, so one unset node does not stall the chain behind it.
    if (rect == nullptr)
    {
        if (done)
        {
            done();
        }
        return;
    }
    eng::DOScale(*rect, 1.0f, duration)
        .SetEase(eng::Ease::OutBack)
        .SetDelay(delay)
        .OnComplete(
            [done = std::make_shared<std::function<void()>>(std::move(done))]
            {
                if (*done)
                {
                    (*done)();
                }
            })
        .SetLink(node);
}
} // namespace

void LevelUpPanel::Initialize()
{
    if (maskObj != nullptr)
    {
        if (auto* rect = eng::RectTransform::Of(*maskObj))
        {
            originalMaskPos = rect->anchoredPosition;
        }
    }
    mergeIMGRect = mergeSlotIMG != nullptr ? eng::RectTransform::Of(*mergeSlotIMG) : nullptr;
    if (mergeIMGRect != nullptr)
    {
        // Kept because RevealChain may move the slot picture; PopulateData restores its anchored
        // position from here.
        mergeSlotStartPos = mergeIMGRect->anchoredPosition;
    }
}

void LevelUpPanel::PopulateData(int playerLevel, float goldAmt, bool newShootingBooth, bool newMergeSlot,
                                std::function<void()> adsButtonCallBack, std::function<void()> nextButtonCallBack)
{
    FadeSound(false);
    // The plain reward is the player's as soon as the panel appears, whatever is pressed.
    AddGold(goldAmt);
    // A fresh state for each showing lets an advertisement listener keep its own level, gold and
    // flags after `current` has moved on.
    current = std::make_shared<ShowingState>(
        ShowingState{playerLevel, goldAmt, std::move(adsButtonCallBack), std::move(nextButtonCallBack), false, false});
    RemoveListeners();
    if (adsButton != nullptr)
    {
        adListener = Util::AdsButton(*adsButton, [this, showing = current] { Double(showing); });
    }
    if (nextButton != nullptr)
    {
        nextListener = nextButton->onClick.Subscribe([this] { Next(); });
    }
    if (rewardCoinText != nullptr)
    {
        rewardCoinText->text = "<sprite=0> " + Util::ChangeBigNumberToString(goldAmt);
    }
    if (shootingBoothIMG != nullptr)
    {
        // RevealChain reads the active flags of the booth and slot pictures to tell which of them
        // belong to this showing, so they must be set before the entrance starts.
        shootingBoothIMG->SetActive(newShootingBooth);
    }
    if (mergeSlotIMG != nullptr)
    {
        mergeSlotIMG->SetActive(newMergeSlot);
    }
    if (mergeIMGRect != nullptr)
    {
        mergeIMGRect->anchoredPosition = mergeSlotStartPos; // beside the booth unless it shows alone
    }
    if (rewardHolderGO != nullptr)
    {
        rewardHolderGO->SetActive(newShootingBooth || newMergeSlot);
    }
    // The tier can have changed since the last showing (the VIP panel grants it).
    ApplyVipLook(ServiceLinks::PlayerVipTier());
    if (bearLook)
    {
        if (bearlevelText != nullptr)
        {
            bearlevelText->text = std::to_string(playerLevel);
        }
        BearEntrance(current);
        return;
    }
    if (playerLevelText != nullptr)
    {
        playerLevelText->text = std::to_string(playerLevel);
    }
    Entrance(current);
}

void LevelUpPanel::ApplyVipLook(int tier)
{
    // Without a bear node, tier 3 falls through to the art lists, where it changes something only
    // if they have an entry 3. BearEntrance relies on this test: it uses bearGO without a null
    // check.
    bearLook = tier >= 3 && bearGO != nullptr;
    if (normalBadgeGO != nullptr)
    {
        normalBadgeGO->SetActive(!bearLook);
    }
    if (bearGO != nullptr)
    {
        bearGO->SetActive(bearLook);
    }
    // A negative tier leaves here, before the cast below would turn -1 into a huge index.
    if (bearLook || tier < 0)
    {
        return;
    }
    const auto k = static_cast<std::size_t>(tier);
    auto swap = [k](eng::Node* node, const std::vector<std::string>& sprites)
    {
        auto* image = node != nullptr ? node->GetComponent<eng::Image>() : nullptr;
        // A list too short for the tier leaves the present sprite in place.
        if (image != nullptr && k < sprites.size())
        {
            image->sprite = sprites[k];
        }
    };
    swap(levelUpBadge, levelBadgeSprite);
    swap(leftBadgeWings, levelLeftWingSprite);
    swap(rightBadgeWings, levelRightWingSprite);
    if (k < levelBadgeColor.size())
    {
        for (eng::Node* node : {levelUpBadge, leftBadgeWings, rightBadgeWings})
        {
            if (auto* image = node != nullptr ? node->GetComponent<eng::Image>() : nullptr)
            {
                image->color = levelBadgeColor[k];
            }
        }
    }
}

void LevelUpPanel::Shine(eng::Node* mask)
{
    eng::RectTransform* rect = mask != nullptr ? eng::RectTransform::Of(*mask) : nullptr;
    if (rect == nullptr)
    {
        return;
    }
    seq.Kill(); // one shine per showing
    const eng::Vec2 start = originalMaskPos;
    seq = GetEngine().tweens.NewSequence();
    // One round lasts 1.75 s, a pause of 1 s and a sweep of 0.75 s, and repeats until the sequence
    // is killed; OnKill then sets the mask back to the recorded start.
    seq.AppendInterval(1.0f)
        .Append(eng::DOAnchorPos(*rect, maskEndPos, 0.75f).SetEase(eng::Ease::Linear))
        .SetLoops(-1, eng::LoopType::Restart)
        .OnKill([rect, start] { rect->anchoredPosition = start; })
        .SetLink(mask);
}

void LevelUpPanel::BearEntrance(const std::shared_ptr<ShowingState>& showing)
{
    for (eng::Node* part : {levelUpHeader, &GetNode(), rewardCoinGO, shootingBoothIMG, mergeSlotIMG})
    {
        Hide(part);
    }
    Hide(adsButton != nullptr ? &adsButton->GetNode() : nullptr);
    Hide(nextButton != nullptr ? &nextButton->GetNode() : nullptr);
    eng::RectTransform* claw = bearClaw != nullptr ? eng::RectTransform::Of(*bearClaw) : nullptr;
    if (claw != nullptr)
    {
        claw->anchoredPosition = eng::Vec2{0.0f, 0.0f};
    }
    if (rewardIMGGO != nullptr)
    {
        rewardIMGGO->fillAmount = 0.0f;
    }
    // Off until the panel has finished its pop, then switched on with the claw at 0, so that its
    // rise to 200 over half a second is seen.
    bearGO->SetActive(false);
    std::weak_ptr<ShowingState> weak = showing;
    // Both tests are needed. After a close `current` is null and an expired pointer also locks to
    // null, so comparing alone would match; and a state still held by an advertisement callback
    // has not expired, so expiry alone would miss that another showing has taken over.
    auto shown = [this, weak] { return !weak.expired() && weak.lock() == current; };
    PopIn(&GetNode(), POP,
          [this, shown, weak, claw]
          {
              PopIn(levelUpHeader, POP);
              if (!shown())
              {
                  return;
              }
              bearGO->SetActive(true);
              auto fill = [this, shown, weak]
              {
                  if (!shown())
                  {
                      return;
                  }
                  Shine(bearClawMaskObj);
                  FillRewardThenReveal(weak);
              };
              if (claw == nullptr)
              {
                  fill();
                  return;
              }
              eng::DOAnchorPosY(*claw, BEAR_CLAW_HEIGHT, 0.5f)
                  .SetEase(eng::Ease::OutBack)
                  .OnComplete(fill)
                  .SetLink(bearClaw);
          });
}

// The reward backdrop fills, then the rest of the showing is revealed (if it is still the current one).
void LevelUpPanel::FillRewardThenReveal(const std::weak_ptr<ShowingState>& weak)
{
    if (rewardIMGGO == nullptr)
    {
        RevealChain(weak.lock());
        return;
    }
    eng::DOFillAmount(*rewardIMGGO, 1.0f, 0.2f)
        .OnComplete(
            [this, weak]
            {
                if (!weak.expired() && weak.lock() == current)
                {
                    RevealChain(weak.lock());
                }
            })
        .SetLink(&rewardIMGGO->GetNode());
}

void LevelUpPanel::Entrance(const std::shared_ptr<ShowingState>& showing)
{
    // Parts are hidden by scale and not by active state, so the flags set in PopulateData survive
    // for RevealChain.
    for (eng::Node* part : {levelUpHeader, &GetNode(), levelUpBadge, leftBadgeWings, rightBadgeWings, rewardCoinGO,
                            shootingBoothIMG, mergeSlotIMG})
    {
        Hide(part);
    }
    Hide(adsButton != nullptr ? &adsButton->GetNode() : nullptr);
    Hide(nextButton != nullptr ? &nextButton->GetNode() : nullptr);
    if (rewardIMGGO != nullptr)
    {
        rewardIMGGO->fillAmount = 0.0f;
    }
    std::weak_ptr<ShowingState> weak = showing;
    auto shown = [this, weak] { return !weak.expired() && weak.lock() == current; };
    PopIn(&GetNode(), POP,
          [this, shown, weak]
          {
              PopIn(levelUpHeader, POP);
              // The badge follows a frame later, then the wings, the reward backdrop and the rest.
              PopIn(
                  levelUpBadge, POP,
                  [this, shown, weak]
                  {
                      if (!shown())
                      {
                          return;
                      }
                      Shine(maskObj);
                      PopIn(leftBadgeWings, POP);
                      // Both wings pop together, but only the right one carries the continuation,
                      // so the chain goes on once.
                      PopIn(rightBadgeWings, POP,
                            [this, shown, weak]
                            {
                                if (shown())
                                {
                                    FillRewardThenReveal(weak);
                                }
                            });
                  },
                  GetEngine().time.deltaTime);
          });
}

// Builds the order booth, slot, coins, buttons from the back: each lambda shows its part and
// passes the next as `done`, and pictures that are not active are skipped. With both pictures each
// step takes 0.175 s, so the double button starts 0.525 s after the call; with neither, and the
// normal badge, the coins alone take 0.35 s.
void LevelUpPanel::RevealChain(const std::shared_ptr<ShowingState>& showing)
{
    const bool booth = shootingBoothIMG != nullptr && shootingBoothIMG->ActiveSelf();
    const bool slot = mergeSlotIMG != nullptr && mergeSlotIMG->ActiveSelf();
    if (slot && !booth && mergeIMGRect != nullptr)
    {
        // A lone slot picture sits in the middle of its row.
        mergeIMGRect->anchorMin = {0.5f, 0.5f};
        mergeIMGRect->anchorMax = {0.5f, 0.5f};
        mergeIMGRect->anchoredPosition.y = 0.0f;
    }
    const float coinStep = booth || slot || bearLook ? QUICK_POP : POP;
    std::weak_ptr<ShowingState> weak = showing;
    auto buttons = [this, weak]
    {
        if (weak.expired() || weak.lock() != current)
        {
            return;
        }
        // Next hangs on the completion of the double button's pop, so it begins 0.35 + 0.75 = 1.1
        // s after this step.
        PopIn(adsButton != nullptr ? &adsButton->GetNode() : nullptr, POP,
              [this] { PopIn(nextButton != nullptr ? &nextButton->GetNode() : nullptr, POP, nullptr, NEXT_WAIT); });
    };
    auto coins = [this, coinStep, buttons] { PopIn(rewardCoinGO, coinStep, buttons); };
    auto slotThenCoins = [this, slot, coins]
    {
        if (slot)
        {
            PopIn(mergeSlotIMG, QUICK_POP, coins);
        }
        else
        {
            coins();
        }
    };
    if (booth)
    {
        PopIn(shootingBoothIMG, QUICK_POP, slotThenCoins);
    }
    else
    {
        slotThenCoins();
    }
}

void LevelUpPanel::Double(const std::shared_ptr<ShowingState>& showing)
{
    if (showing->doubled)
    {
        return;
    }
    // Set before any gold moves, so a repeated report for the same showing pays nothing.
    showing->doubled = true;
    if (AnalyticsManager* analytics = AnalyticsManager::TryGet())
    {
        analytics->LogEvent(LOGEVENTTYPE::LEVELUP_REWARD_DOUBLE, "Player level ", std::to_string(showing->level));
    }
    // The extra gold equals the plain reward, split over the two callbacks of the animation: a
    // reward of 200 gives 100 and 100, or a single 200 when there is no animation.
    const float half = showing->gold * 0.5f;
    if (coinAnimation != nullptr)
    {
        coinAnimation->DoFastExtraAnimation([half] { AddGold(half); }, [half] { AddGold(half); });
    }
    else
    {
        AddGold(half * 2.0f);
    }
    Play(&AudioManager::doubleCoinSFX);
    // A report for a showing closed meanwhile pays and leaves the pop-up now on screen alone.
    if (!showing->closed)
    {
        // Callback and level are taken out before Close, which drops `current` and the listener
        // that hold the showing; nothing reads `showing` afterwards.
        auto callback = std::move(showing->adsCallback);
        const int level = showing->level;
        Close(*showing);
        if (callback)
        {
            callback();
        }
        AfterClose(level);
        onShowingClosed.Raise(level);
    }
}

void LevelUpPanel::AfterClose(int level)
{
    // Tier 0 and below count as having no tier: level 6 at tier 0 opens the panel, while level 6
    // at tier 1, or level 7, does not.
    if (level == VIP_OFFER_LEVEL && ServiceLinks::PlayerVipTier() <= 0)
    {
        ServiceLinks::OpenVipPanel();
    }
}

void LevelUpPanel::Next()
{
    if (current == nullptr)
    {
        return;
    }
    std::shared_ptr<ShowingState> showing = current;
    if (coinAnimation != nullptr)
    {
        coinAnimation->DoFastAnimation([] {}); // the gold was paid as the panel appeared
    }
    // Closing level 4 makes no request, level 5 and above do; Double does not ask at any level.
    if (showing->level >= INTERSTITIAL_FROM_LEVEL)
    {
        if (AdsManager* ads = AdsManager::TryGet())
        {
            ads->RequestInterstitial();
        }
    }
    Play(&AudioManager::buttonSFX);
    auto callback = std::move(showing->nextCallback);
    const int level = showing->level;
    Close(*showing);
    if (callback)
    {
        callback();
    }
    AfterClose(level);
    onShowingClosed.Raise(level);
}

void LevelUpPanel::Close(ShowingState& showing)
{
    showing.closed = true;
    // Clearing `current` makes entrance steps still pending fail their check. It happens before
    // the caller's callback runs, so that callback can open a new showing with PopulateData.
    if (current.get() == &showing)
    {
        current = nullptr;
    }
    seq.Kill();
    // The advertisement asked for stays asked for: its report still pays once, bound to its showing.
    RemoveListeners();
    FadeSound(true);
    GetNode().SetActive(false);
}

void LevelUpPanel::RemoveListeners()
{
    adListener.Reset();
    nextListener.Reset();
}

void LevelUpPanel::OnDisable()
{
    // Stops a pop-in still running on the double button when the panel is disabled; its completion
    // is what would bring in the next button.
    if (eng::RectTransform* rect = adsButton != nullptr ? eng::RectTransform::Of(adsButton->GetNode()) : nullptr)
    {
        GetEngine().tweens.KillTweensOf(rect);
    }
}

void LevelUpPanel::OnDestroy()
{
    // The button listeners capture `this` and must not outlive the panel.
    RemoveListeners();
}

} // namespace game
