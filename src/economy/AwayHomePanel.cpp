/*
 * Pays the gold earned during an absence and offers the same amount again for an advertisement.
 * ShowAwayCoin pays at once, then attaches the two buttons; Close only dismisses the panel, while
 * Double pays the second share. An open flag and a running showing number tell a late reward
 * whether its panel is still the one on screen. Both ways out restart the stand suggestion that
 * ShowAwayCoin stopped, drop the listeners and hide the panel.
 */
#include "economy/AwayHomePanel.h"

#include "audio/AudioManager.h"
#include "barracks/SoldierStand.h"
#include "core/Util.h"
#include "economy/CoinAnimation.h"
#include "economy/Player.h"
#include "economy/VIPAwayPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsManager.h"

#include <memory>

namespace game
{

namespace
{
// Takes a pointer to member, so callers name a clip without fetching the manager first.
void Play(eng::AudioClipPtr AudioManager::*clip)
{
    AudioManager& audio = AudioManager::Get();
    audio.PlaySFX(audio.*clip);
}

void AddGold(float gold)
{
    Player::Get().SetPlayerCurrency(Player::Get().PlayerCurrency() + gold);
}
} // namespace

void AwayHomePanel::OnEnable()
{
    CoinAnimation* coins = coinAnimation;
    // Runs once the opening animation completes, or at once when there is no panel to animate.
    auto spread = [coins]
    {
        if (coins != nullptr)
        {
            coins->DoSplitFloatAnimation();
        }
    };
    if (panelToAnimate != nullptr)
    {
        Util::DoOpenPanelAnimation(*panelToAnimate, spread);
    }
    else
    {
        spread();
    }
}

void AwayHomePanel::ShowAwayCoin(float gold, bool capped, float secondsAway)
{
    // True from level 6 up; below that the VIP part is switched off, even if it was left active.
    const bool vipPart = Player::Get().PlayerCurrentStats().playerlevel > 5;
    if (vipAwayPanel != nullptr)
    {
        vipAwayPanel->GetNode().SetActive(vipPart);
        if (vipPart)
        {
            vipAwayPanel->ShowVIPAway(Player::Get().PlayerVIP() > 2, capped, secondsAway);
        }
    }
    Play(&AudioManager::awayMoneySFX);
    StopStandSuggestion();
    shownGold = gold;
    // Paid before either button is pressed, so closing loses nothing; the advertisement adds the
    // same sum again, turning 500 into 1000.
    AddGold(gold);
    if (awayMoneyGoldText != nullptr)
    {
        awayMoneyGoldText->text = "<sprite=0> " + Util::ChangeBigNumberToString(gold);
    }
    // A showing left open when the next one comes keeps only the new listeners.
    RemoveListeners();
    // Captured by the reward below: if the advertisement of showing 1 ends while showing 2 is up,
    // the numbers differ and Double pays without closing showing 2.
    const int showing = ++showingCount;
    open = true;
    if (awayMoneyAdButton != nullptr)
    {
        // The advertisement kit keeps this reward until its advertisement ends; a later press of
        // the same showing asks again, so the reward guards itself against paying twice.
        auto paid = std::make_shared<bool>(false);
        adListener = Util::AdsButton(*awayMoneyAdButton,
                                     [this, showing, gold, paid]
                                     {
                                         if (!*paid)
                                         {
                                             *paid = true;
                                             Double(showing, gold);
                                         }
                                     });
    }
    if (awayMoneyCloseButton != nullptr)
    {
        closeListener = awayMoneyCloseButton->onClick.Subscribe([this] { Close(); });
    }
    if (coinHolder != nullptr)
    {
        coinHolder->SetActive(true);
    }
}

void AwayHomePanel::Close()
{
    open = false;
    if (coinAnimation != nullptr)
    {
        coinAnimation->HideCoin();
    }
    RestartStandSuggestion();
    RemoveListeners();
    CloseAndDeactivate();
    Play(&AudioManager::buttonBackSFX);
}

void AwayHomePanel::Double(int showing, float gold)
{
    // The flag is needed besides the active check, because the node stays active while the closing
    // animation runs.
    const bool shown = open && showing == showingCount && GetNode().ActiveInHierarchy();
    if (shown)
    {
        // The coins fly and the gold arrives in two halves as they land.
        open = false;
        RestartStandSuggestion();
        const float half = gold * 0.5f;
        if (coinAnimation != nullptr)
        {
            // The callbacks hold only the amount, not the panel; a gold of 300 arrives as 150 and
            // 150.
            coinAnimation->DoExtraCoin([half] { AddGold(half); }, [half] { AddGold(half); });
        }
        else
        {
            AddGold(gold);
        }
        RemoveListeners();
        CloseAndDeactivate();
    }
    else
    {
        // The player left this showing while the advertisement ran: no coins to fly, the gold
        // is still earned.
        AddGold(gold);
    }
    AnalyticsManager::Get().LogEvent(LOGEVENTTYPE::AWAY_MONEY_DOUBLE);
    Play(&AudioManager::doubleCoinSFX);
}

void AwayHomePanel::RemoveListeners()
{
    adListener.Reset();
    closeListener.Reset();
}

void AwayHomePanel::CloseAndDeactivate()
{
    eng::Node* node = &GetNode();
    if (panelToAnimate != nullptr)
    {
        // Deactivation waits for the animation to end; done earlier, it would hide the panel
        // before it had shrunk.
        Util::DOClosePanelAnimation(*panelToAnimate, [node] { node->SetActive(false); });
    }
    else
    {
        node->SetActive(false);
    }
}

void AwayHomePanel::StopStandSuggestion()
{
    SoldierStand::Get().StopSuggestPath();
}

void AwayHomePanel::RestartStandSuggestion()
{
    SoldierStand::Get().SuggestPath();
}

} // namespace game
