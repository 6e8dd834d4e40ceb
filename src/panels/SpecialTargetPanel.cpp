/*
 * Runs the pop-up as a series of showings, each a shared record of gold, completion callback and
 * paid flag. DoJob makes a new record current and subscribes both buttons, and the advertisement's
 * handler keeps its own share of that record. Double credits the gold while Close only dismisses,
 * and both finish the showing through RunAction. Double compares its record with the current one
 * to tell whether the panel on screen is its own.
 */
#include "panels/SpecialTargetPanel.h"

#include "audio/AudioManager.h"
#include "barracks/SoldierStand.h"
#include "core/Util.h"
#include "economy/CoinAnimation.h"
#include "economy/Player.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsManager.h"

namespace game
{

namespace
{
// Takes a pointer to member, so the clip is looked up only once a manager is known to exist.
void Play(eng::AudioClipPtr AudioManager::*clip)
{
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlaySFX(audio->*clip);
    }
}
} // namespace

void SpecialTargetPanel::OnDestroy()
{
    RemoveListeners();
}

void SpecialTargetPanel::DoJob(float goldAmt, std::function<void()> callback, eng::Vec3 targetPos)
{
    if (rewardText != nullptr)
    {
        rewardText->text = "<sprite=0> " + Util::ChangeBigNumberToString(goldAmt);
    }
    // Shared ownership lets the record outlive Close, which drops only the panel's share.
    current = std::make_shared<Showing>(Showing{goldAmt, std::move(callback), false});
    if (SoldierStand* stand = SoldierStand::TryGet())
    {
        stand->StopSuggestPath();
    }
    if (mainPanel != nullptr)
    {
        mainPanel->SetActive(true);
    }
    // Handlers of an earlier showing must go first, or one click would act for both.
    RemoveListeners();
    if (adsButton != nullptr)
    {
        // The advertisement manager runs the reward on the main thread.
        adListener = Util::AdsButton(*adsButton, [this, showing = current, targetPos] { Double(showing, targetPos); });
    }
    if (closeButton != nullptr)
    {
        closeListener = closeButton->onClick.Subscribe([this] { Close(); });
    }
}

void SpecialTargetPanel::Double(const std::shared_ptr<Showing>& showing, eng::Vec3 targetPos)
{
    if (showing->paid)
    {
        return;
    }
    // Set before anything else runs, so a repeated report for this showing stops at the check
    // above.
    showing->paid = true;
    if (SoldierStand* stand = SoldierStand::TryGet())
    {
        stand->SuggestPath();
    }
    Play(&AudioManager::doubleCoinSFX);
    if (AnalyticsManager* analytics = AnalyticsManager::TryGet())
    {
        analytics->LogEvent(LOGEVENTTYPE::SPECIALTARGET_REWARD_DOUBLE);
    }
    RunAction(*showing);
    if (spawnedVFX == nullptr && coinVFXPrefab)
    {
        spawnedVFX = &coinVFXPrefab(GetEngine().Root());
    }
    if (spawnedVFX != nullptr)
    {
        spawnedVFX->SetPosition(targetPos);
        spawnedVFX->SetActive(true);
    }
    // Copied out so that the payment, which may run when the coins land, needs neither the record
    // nor the panel.
    const float gold = showing->gold;
    auto pay = [gold]
    {
        if (Player* player = Player::TryGet())
        {
            player->SetPlayerCurrency(player->PlayerCurrency() + gold);
        }
    };
    if (coinAnim != nullptr)
    {
        coinAnim->DoFastAnimation(pay);
    }
    else
    {
        pay();
    }
    // A reward for a showing closed meanwhile leaves a later showing on screen alone.
    if (showing == current)
    {
        Hide();
        RemoveListeners();
        current = nullptr;
    }
}

void SpecialTargetPanel::Close()
{
    if (current != nullptr)
    {
        RunAction(*current);
    }
    current = nullptr;
    Play(&AudioManager::buttonBackSFX);
    Hide();
    // The advertisement asked for stays asked for: its reward still pays once when it comes.
    closeListener.Reset();
    adListener.Reset();
}

void SpecialTargetPanel::RunAction(Showing& showing)
{
    // Once per showing, however it ends.
    auto callback = std::move(showing.action);
    // A moved-from std::function has no guaranteed content, so it is emptied explicitly. Doing
    // this before the call means a callback that leads back here finds nothing to run.
    showing.action = nullptr;
    if (callback)
    {
        callback();
    }
}

void SpecialTargetPanel::Hide()
{
    if (mainPanel != nullptr)
    {
        mainPanel->SetActive(false);
    }
}

void SpecialTargetPanel::RemoveListeners()
{
    adListener.Reset();
    closeListener.Reset();
}

} // namespace game
