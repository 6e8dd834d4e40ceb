/*
 * Drives the tier purchase flow and the range chooser from button clicks, saved state and
 * tournament events. A click on the tier button reaches GrantTier, which raises the player's tier
 * and then raises onVIPTierGained; the panel's own handler for that event refreshes the details,
 * closes the panel and offers the next tier. Range changes go through SwapTo or the curtain
 * routine, and both write the player's range before they raise the game manager's event.
 * ShowSelected works out the chooser's captions and buttons afresh from the range passed in, the
 * tournament state and the held tier, so it is called again whenever one of them may have changed.
 */
#include "shop/VipPanel.h"

#include "audio/AudioManager.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "events/SpecialEventManager.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/PushNotificationManager.h"

#include <cmath>

namespace game
{

namespace
{
constexpr int TOP_TIER = 3;
constexpr const char* SELECTED = "SELECTED";
constexpr const char* SELECT = "SELECT";
constexpr float FOG_DRIFT = 40.0f; // canvas units either side

void Show(eng::Node* node, bool shown)
{
    if (node != nullptr)
    {
        node->SetActive(shown);
    }
}

void ShowButton(eng::Button* button, bool shown)
{
    if (button != nullptr)
    {
        button->GetNode().SetActive(shown);
    }
}

int HeldTier()
{
    const Player* player = Player::TryGet();
    return player != nullptr ? player->PlayerVIP() : 0;
}

// The range the player plays on; the first without a player.
int RangeInUse()
{
    const Player* player = Player::TryGet();
    return player != nullptr ? player->enviromentInUse : 1;
}
} // namespace

void VipPanel::Awake()
{
    Manager<VipPanel>::Awake();
    // An instance that does not hold the slot stops here, before it subscribes to anything;
    // otherwise two panels would answer the same events.
    if (!OwnsInstance())
    {
        return;
    }
    if (closeButton != nullptr)
    {
        closeListener = closeButton->onClick.Subscribe([this] { CloseVipPanel(); });
    }
    // The offer for a player without a tier; LoadVIPSettings replaces it once a saved tier is
    // known.
    OfferTier(1);
    for (eng::Node* node : enviromentIMGList)
    {
        Show(node, false);
    }
    for (eng::Node* node : vipDetailList)
    {
        Show(node, false);
    }
    currentVIPDetail = vipDetailList.empty() ? nullptr : vipDetailList.front();
    currentEnviromentIMG = enviromentIMGList.empty() ? nullptr : enviromentIMGList.front();
    Show(currentVIPDetail, true);
    Show(currentEnviromentIMG, true);
    ShowButton(showEnviromentPanelButton, false);
    Show(enviromentPanelBG, false);
    if (showEnviromentPanelButton != nullptr)
    {
        showEnviromentListener = showEnviromentPanelButton->onClick.Subscribe([this] { OpenEnviroment(); });
    }
    if (enviromentCloseButton != nullptr)
    {
        enviromentCloseListener = enviromentCloseButton->onClick.Subscribe([this] { CloseEnviroment(); });
    }
    if (enviromentButtonOne != nullptr)
    {
        enviromentOneListener = enviromentButtonOne->onClick.Subscribe([this] { OnClickEnv1(); });
    }
    if (enviromentButtonTwo != nullptr)
    {
        enviromentTwoListener = enviromentButtonTwo->onClick.Subscribe([this] { OnClickEnv2(); });
    }
    if (shineRectTransform != nullptr)
    {
        // The sweep moves this rect, so its resting place is kept here for StartShine to put it
        // back before each run.
        shineStartPos = shineRectTransform->anchoredPosition;
        shineRectTransform->GetNode().SetActive(false);
    }
    tierGainedListener = onVIPTierGained.Subscribe([this](int tier) { Instance_onVIPTierGained(tier); });

    // The saved tier and environment come up once everything else has restored itself: the
    // game-start handler is added while the save is read, behind every manager's own.
    if (GameManager* gm = GameManager::TryGet())
    {
        loadListener = gm->loadEssentialEvent.Subscribe(
            [this, gm]
            {
                gameStartListener = gm->onGameStart.Subscribe(
                    [this]
                    {
                        // Makes the handler run once per load: a later game start without a new
                        // load does not apply the saved settings again.
                        gameStartListener.Reset();
                        const Player* player = Player::TryGet();
                        if (player == nullptr)
                        {
                            return;
                        }
                        if (player->PlayerVIP() > 0)
                        {
                            LoadVIPSettings(true);
                        }
                        else if (player->enviromentInUse == 2)
                        {
                            // The second range needs a tier: a save that has it without one
                            // plays on the first range.
                            LogError("environment 2 saved without a VIP tier; the first range is used");
                            SwapToEnviromentOne();
                        }
                    });
            });
    }
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        tournamentStartListener =
            events->startShootingTournamentEvent.Subscribe([this] { Instance_startShootingTournamentEvent(); });
        tournamentEndListener =
            events->endShootingTournamentEvent.Subscribe([this] { Instance_endShootingTournamentEvent(); });
    }
}

void VipPanel::OnDestroy()
{
    // The shine loops without end and the fog runs until `animate` drops, so both are ended here
    // with the panel.
    StopShine();
    StopFog();
}

bool VipPanel::TournamentRunning()
{
    const SpecialEventManager* events = SpecialEventManager::TryGet();
    return events != nullptr && events->isTournamentOn;
}

// ---- showing ----

void VipPanel::OpenVipPanel()
{
    // A second call while open must not replay the animation or restart the fog and shine.
    if (open)
    {
        return;
    }
    open = true;
    Show(vipCanvas, true);
    Show(enviromentPanelBG, false);
    // Tier or tournament state may have changed while the panel was closed, so the chooser is
    // brought up to date.
    ShowSelected(RangeInUse());
    if (panel != nullptr)
    {
        Util::DoOpenPanelAnimation(*panel);
    }
    OnVipPanelShow();
}

void VipPanel::OnVipPanelShow()
{
    animate = true;
    // Ends a fog routine that is still held, so that two never move the same image.
    StopFog();
    fogRoutine = StartRoutine(FogRoutine());
    StartShine();
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->FadeRangeSFXPlayer(0.0f, 0.5f);
    }
}

void VipPanel::CloseVipPanel()
{
    // Gaining a tier calls this even when the panel is not up; without the check the back sound
    // would play and the range sounds would fade for nothing.
    if (!open)
    {
        return;
    }
    open = false;
    animate = false;
    StopFog();
    StopShine();
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->FadeRangeSFXPlayer(audio->sfxMaxVol, 0.5f);
        audio->PlaySFX(audio->buttonBackSFX);
    }
    // Runs when the close animation ends. If the panel was opened again in the meantime, `open` is
    // true and the canvas stays on.
    auto hide = [this]
    {
        if (!open)
        {
            Show(vipCanvas, false);
        }
    };
    if (panel != nullptr)
    {
        Util::DOClosePanelAnimation(*panel, hide);
    }
    else
    {
        hide();
    }
}

eng::Routine VipPanel::FogRoutine()
{
    fogOffset = 0.0f;
    while (animate)
    {
        // The offset grows by 0.1 a second and one unit is a full sine wave, so a drift cycle
        // takes 10 seconds. After 2.5 seconds the offset is 0.25, the sine is 1 and x is -40.
        fogOffset += GetEngine().time.deltaTime * 0.1f;
        if (fogIMG != nullptr)
        {
            // The fog drifts to and fro over the picture as its texture offset runs on.
            if (auto* rect = eng::RectTransform::Of(fogIMG->GetNode()))
            {
                rect->anchoredPosition.x = -std::sin(fogOffset * 6.2831853f) * FOG_DRIFT;
            }
        }
        co_await eng::WaitFrame();
    }
}

void VipPanel::StopFog()
{
    if (fogRoutine.Valid())
    {
        StopRoutine(fogRoutine);
        fogRoutine = {};
    }
}

void VipPanel::StartShine()
{
    StopShine();
    if (shineRectTransform == nullptr)
    {
        return;
    }
    // A local copy lets the kill callback work without `this`.
    eng::RectTransform* shine = shineRectTransform;
    shine->anchoredPosition = shineStartPos;
    shine->GetNode().SetActive(true);
    seq = GetEngine().tweens.NewSequence();
    // One round is a 1 second pause and a 0.75 second sweep, 1.75 seconds in all, repeated until
    // killed.
    seq.AppendInterval(1.0f)
        .Append(eng::DOAnchorPos(*shine, shineEndPos, 0.75f).SetEase(eng::Ease::OutExpo))
        .SetLoops(-1)
        .SetLink(&shine->GetNode())
        .OnKill(
            [shine]
            {
                // The link ends the sequence along with the node, so the callback may run when the
                // node is already destroyed and must not touch it then.
                if (!shine->GetNode().IsDestroyed())
                {
                    shine->GetNode().SetActive(false);
                }
            });
}

void VipPanel::StopShine()
{
    if (seq.IsActive())
    {
        seq.Kill();
    }
    seq = {};
}

// ---- tiers ----

void VipPanel::OfferTier(int tier)
{
    // A tier above the top counts as 0, meaning nothing is left to offer.
    offeredTier = tier <= TOP_TIER ? tier : 0;
    // Dropped before any early return, so the button never keeps a grant for an earlier tier.
    buyListener.Reset();
    if (buyButton == nullptr)
    {
        return;
    }
    if (offeredTier == 0)
    {
        buyButton->SetInteractable(false);
        buyButton->GetNode().SetActive(false);
        Show(bannerIMG != nullptr ? &bannerIMG->GetNode() : nullptr, false);
        return;
    }
    buyListener = buyButton->onClick.Subscribe([this, tier] { GrantTier(tier); });
    buyButton->SetInteractable(true);
    buyButton->GetNode().SetActive(true);
    // Captions are indexed by the tier held, one below the tier offered: offering tier 2 reads
    // caption 1, while the name below is read at 2.
    const auto index = static_cast<std::size_t>(tier - 1);
    if (bannerIMG != nullptr && index < vipBannerSpriteList.size())
    {
        bannerIMG->sprite = vipBannerSpriteList[index];
    }
    if (bannerText != nullptr && static_cast<std::size_t>(tier) < vipTierNameList.size())
    {
        bannerText->text = vipTierNameList[static_cast<std::size_t>(tier)];
    }
    if (buyButtonText != nullptr && index < vipOfferCaptionList.size())
    {
        buyButtonText->text = vipOfferCaptionList[index];
    }
}

void VipPanel::GrantTier(int tier)
{
    Player* player = Player::TryGet();
    // With tier 1 held only 2 passes; a repeated grant of 1 fails because 1 is not 1 + 1.
    if (player == nullptr || tier != player->PlayerVIP() + 1 || tier > TOP_TIER)
    {
        return; // tiers come in order, one at a time
    }
    // Must come before the reminder and the event, since both the away cap read below and the
    // listeners rely on the new tier.
    player->SetPlayerVIP(tier);
    // The away reminder follows the new cap.
    if (PushNotificationManager* notifications = PushNotificationManager::TryGet())
    {
        // The cap is in hours and the call is given seconds: a cap of 2 hours becomes 7200.
        notifications->ScheduleAwayTime(static_cast<float>(player->maxAwayHour) * 3600.0f);
    }
    // Set only around the raise, so the handler can tell a tier bought here from one announced by
    // another caller.
    grantingByButton = true;
    onVIPTierGained.Raise(tier);
    grantingByButton = false;
}

void VipPanel::Instance_onVIPTierGained(int tier)
{
    ChangeVIPDetails(tier);
    CloseVipPanel();
    switch (tier)
    {
    case 1:
        ShowEnviromentButton();
        // Only a grant by the button moves the player to the second range; the same event raised
        // elsewhere leaves the range alone.
        if (grantingByButton)
        {
            if (TournamentRunning())
            {
                // The range is held by a round, so the switch is left to
                // Instance_endShootingTournamentEvent.
                swapToTwoAfterTournament = true;
            }
            else
            {
                SwapToEnviromentTwo();
            }
        }
        OfferTier(2);
        break;
    case 2:
        OfferTier(3);
        break;
    case 3:
        OfferTier(0);
        break;
    default:
        break;
    }
}

void VipPanel::ChangeVIPDetails(int tier)
{
    if (tier < 0)
    {
        return;
    }
    const auto index = static_cast<std::size_t>(tier);
    // The old entries are hidden before the pointers change. If a list has no entry for the tier,
    // its pointer stays and the old entry is shown again below.
    Show(currentVIPDetail, false);
    Show(currentEnviromentIMG, false);
    if (index < vipDetailList.size())
    {
        currentVIPDetail = vipDetailList[index];
    }
    if (index < enviromentIMGList.size())
    {
        currentEnviromentIMG = enviromentIMGList[index];
    }
    Show(currentVIPDetail, true);
    Show(currentEnviromentIMG, true);
}

void VipPanel::LoadVIPSettings(bool switchEnviroment)
{
    const int tier = HeldTier();
    ChangeVIPDetails(tier);
    // Holding 0 offers 1, holding 2 offers 3, and holding 3 offers nothing.
    OfferTier(tier >= TOP_TIER ? 0 : tier + 1);
    if (tier > 0)
    {
        ShowEnviromentButton();
    }
    if (!switchEnviroment)
    {
        return;
    }
    const int enviroment = RangeInUse();
    // The second range is honoured only with a tier; any other combination falls back to the
    // first.
    if (enviroment == 2 && tier > 0)
    {
        SwapToEnviromentTwo();
    }
    else
    {
        SwapToEnviromentOne();
    }
}

// ---- environments ----

void VipPanel::ShowEnviromentButton()
{
    ShowButton(showEnviromentPanelButton, true);
}

void VipPanel::OpenEnviroment()
{
    Show(enviromentPanelBG, true);
    ShowSelected(RangeInUse());
    if (enviromentPanel != nullptr)
    {
        Util::DoOpenPanelAnimation(*enviromentPanel);
    }
}

void VipPanel::CloseEnviroment()
{
    if (enviromentPanel == nullptr)
    {
        Show(enviromentPanelBG, false);
        return;
    }
    // The callback keeps the node itself, so it does not need the panel when the animation ends.
    eng::Node* background = enviromentPanelBG;
    Util::DOClosePanelAnimation(*enviromentPanel, [background] { Show(background, false); });
}

void VipPanel::ShowSelected(int enviroment)
{
    // Any value other than 2 is shown as the first range.
    const bool two = enviroment == 2;
    if (enviromentOneText != nullptr)
    {
        enviromentOneText->text = two ? SELECT : SELECTED;
    }
    if (enviromentTwoText != nullptr)
    {
        enviromentTwoText->text = two ? SELECTED : SELECT;
    }
    // The one in use cannot be chosen again, and neither can change while a round runs.
    const bool free = !TournamentRunning();
    if (enviromentButtonOne != nullptr)
    {
        enviromentButtonOne->SetInteractable(two && free);
    }
    if (enviromentButtonTwo != nullptr)
    {
        // Needs a tier as well: on range 1 with tier 0 both buttons are off, and with tier 1 and
        // no tournament only this one is on.
        enviromentButtonTwo->SetInteractable(!two && free && HeldTier() > 0);
    }
}

// Switches at once, without the curtain. The player's range is written before the event, so a
// listener that reads it from the player sees the new one.
void VipPanel::SwapTo(int enviroment)
{
    ShowSelected(enviroment);
    if (Player* player = Player::TryGet())
    {
        player->enviromentInUse = enviroment;
    }
    if (GameManager* gm = GameManager::TryGet())
    {
        gm->RaiseChangeEnviromentEvent(enviroment);
    }
}

void VipPanel::SwapToEnviromentOne()
{
    SwapTo(1);
}

void VipPanel::SwapToEnviromentTwo()
{
    SwapTo(2);
}

void VipPanel::OnClickEnv1()
{
    // A valid handle means a curtain is still up; further clicks are ignored until it ends, so two
    // switches never overlap.
    if (TournamentRunning() || curtainRoutine.Valid())
    {
        return;
    }
    curtainRoutine = StartRoutine(EnviromentCurtain(1));
}

void VipPanel::OnClickEnv2()
{
    // The tier is checked here too, because this method is public and can be called without the
    // button.
    if (TournamentRunning() || HeldTier() < 1 || curtainRoutine.Valid())
    {
        return;
    }
    curtainRoutine = StartRoutine(EnviromentCurtain(2));
}

// Switches the range first, then covers the screen for the curtain time and uncovers it. The
// switch is not undone if a tournament starts during the wait.
eng::Routine VipPanel::EnviromentCurtain(int enviroment)
{
    if (Player* player = Player::TryGet())
    {
        player->enviromentInUse = enviroment;
    }
    GameManager* gm = GameManager::TryGet();
    if (gm != nullptr)
    {
        gm->RaiseChangeEnviromentEvent(enviroment);
        gm->ShowAdsLoadScreen();
    }
    ShowSelected(enviroment);
    co_await eng::WaitSeconds(enviromentCurtainSeconds);
    if (gm != nullptr)
    {
        gm->HideAdsLoadScreen();
    }
    // Worked out again because a tournament may have started or ended during the wait, which
    // changes which buttons are on.
    ShowSelected(enviroment);
    // Frees the click handlers, which refuse a new switch while this handle is valid.
    curtainRoutine = {};
}

void VipPanel::Instance_startShootingTournamentEvent()
{
    ShowSelected(RangeInUse());
}

void VipPanel::Instance_endShootingTournamentEvent()
{
    // Carries out the switch put off when tier 1 was gained during the round. The flag is cleared
    // so that later rounds do not repeat it, and SwapTo already refreshes the chooser, hence the
    // return.
    if (swapToTwoAfterTournament)
    {
        swapToTwoAfterTournament = false;
        SwapToEnviromentTwo();
        return;
    }
    ShowSelected(RangeInUse());
}

} // namespace game
