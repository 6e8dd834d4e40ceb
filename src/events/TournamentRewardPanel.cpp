/*
 * Shows a finished round's gold, then ends the tournament through one of two buttons.
 * StartSequence chains the badge fill, the slide and CountUpRoutine, which brings up the buttons;
 * Next or Double then calls EndTournament, which tells the manager and resets the panel. Each
 * round has its own shared Showing, also held by the advertisement callback, so a late report pays
 * the round it was asked for, and pays it once. Initialize must come first, since ResetPanel uses
 * the resting place it stores.
 */
#include "events/TournamentRewardPanel.h"

#include "audio/AudioManager.h"
#include "core/Util.h"
#include "economy/CoinAnimation.h"
#include "economy/Player.h"
#include "events/SpecialEventManager.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"

namespace game
{

namespace
{
void PlaySFX(eng::AudioClipPtr AudioManager::*clip)
{
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlaySFX(audio->*clip);
    }
}
void BackToGameMusic()
{
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->ChangeBGMWithFade(audio->gameBGM, 0.5f);
    }
}
// A duration of 0 sets the size at once. The buttons are hidden by a size of 0, not by switching
// their nodes off.
void Scale(eng::Button* button, float to, float duration)
{
    if (button == nullptr)
    {
        return;
    }
    if (auto* rect = button->GetNode().GetComponent<eng::RectTransform>())
    {
        if (duration <= 0.0f)
        {
            rect->GetNode().localScale = eng::Vec3{to, to, to};
            return;
        }
        eng::DOScale(*rect, to, duration);
    }
}
} // namespace

void TournamentRewardPanel::Initialize()
{
    if (myRect == nullptr)
    {
        myRect = GetNode().GetComponent<eng::RectTransform>();
    }
    if (rewardRect != nullptr)
    {
        rewardRecOriPos = rewardRect->anchoredPosition;
    }
    ResetPanel();
    if (nextButton != nullptr)
    {
        nextListener = nextButton->onClick.Subscribe([this] { Next(); });
    }
}

void TournamentRewardPanel::OnDestroy()
{
    adListener.Reset();
    nextListener.Reset();
}

void TournamentRewardPanel::ResetPanel()
{
    if (rewardIMG != nullptr)
    {
        rewardIMG->fillAmount = 0.0f;
    }
    if (rewardText != nullptr)
    {
        rewardText->text.clear();
    }
    if (rewardRect != nullptr)
    {
        rewardRect->anchoredPosition = rewardRecOriPos;
    }
    Scale(adsButton, 0.0f, 0.0f);
    Scale(nextButton, 0.0f, 0.0f);
    counting = false;
}

void TournamentRewardPanel::StartSequence(float goldAmt, bool win)
{
    current = std::make_shared<Showing>(Showing{goldAmt, false});
    adListener.Reset();
    if (adsButton != nullptr)
    {
        // The advertisement manager runs the reward on the main thread; the showing pays once.
        adListener = Util::AdsButton(*adsButton, [this, showing = current] { Double(showing); });
    }
    // True from here, through the badge and the slide, until both buttons have been brought up.
    counting = true;
    // Each step starts the next when its tween completes; where the image or rect is missing, the
    // next step is called directly so the count-up still happens.
    auto slide = [this, goldAmt, win]
    {
        auto count = [this, goldAmt, win]
        {
            if (countRoutine.Valid())
            {
                StopRoutine(countRoutine);
            }
            countRoutine = StartRoutine(CountUpRoutine(goldAmt, win));
        };
        if (rewardRect != nullptr)
        {
            eng::DOAnchorPosX(*rewardRect, 0.0f, 0.1f).OnComplete(count);
        }
        else
        {
            count();
        }
    };
    if (rewardIMG != nullptr)
    {
        eng::DOFillAmount(*rewardIMG, 1.0f, 0.25f).SetEase(eng::Ease::OutExpo).OnComplete(slide);
    }
    else
    {
        slide();
    }
}

eng::Routine TournamentRewardPanel::CountUpRoutine(float goldAmt, bool win)
{
    float amount = 0.0f;
    goldAmtEarning = goldAmt;
    // The time is fixed and the speed follows the gold: 3000 gold runs at 2000 a second for a win
    // (1.5 s) and at 3000 a second for a loss (1 s).
    const float rate = goldAmt / (win ? WIN_COUNT_SECONDS : LOSS_COUNT_SECONDS);
    AudioManager* audio = AudioManager::TryGet();
    if (audio != nullptr)
    {
        audio->PlayLoopSFX(audio->tournamentCoinSFX);
    }
    while (amount < goldAmt)
    {
        amount += GetEngine().time.deltaTime * rate;
        if (rewardText != nullptr)
        {
            rewardText->text = "<sprite=0> " + Util::ChangeToGPS(amount);
        }
        co_await eng::WaitFrame();
    }
    // With no gold the loop above never runs, so the zero has to be written here.
    if (rewardText != nullptr && goldAmt <= 0.0f)
    {
        rewardText->text = "<sprite=0> " + Util::ChangeToGPS(0.0f);
    }
    if (audio != nullptr)
    {
        audio->StopLoopSFX();
    }
    Scale(adsButton, 1.0f, 0.25f);
    co_await eng::WaitSeconds(0.5f);
    Scale(nextButton, 1.0f, 0.25f);
    counting = false;
    countRoutine = {};
}

void TournamentRewardPanel::EndTournament()
{
    // Stopping the routine midway means its own StopLoopSFX is never reached, so the looping sound
    // has to be stopped here.
    if (countRoutine.Valid())
    {
        StopRoutine(countRoutine);
        countRoutine = {};
        if (AudioManager* audio = AudioManager::TryGet())
        {
            audio->StopLoopSFX();
        }
    }
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        events->EndShootingTournamentEvent();
    }
    ResetPanel();
    adListener.Reset();
}

void TournamentRewardPanel::Double(const std::shared_ptr<Showing>& showing)
{
    if (showing == nullptr || showing->doubled)
    {
        return;
    }
    // Set before any payment, so a second report returns above.
    showing->doubled = true;
    if (AnalyticsManager* analytics = AnalyticsManager::TryGet())
    {
        analytics->LogEvent(LOGEVENTTYPE::TOURNAMENT_REWARD_DOUBLE);
    }
    // A reward that arrives after Next still pays; the tournament has ended then already.
    if (showing == current)
    {
        EndTournament();
        current = nullptr;
    }
    if (Player* player = Player::TryGet())
    {
        player->firstEverTournament = false;
    }
    // For a round of 500 gold each call of `pay` adds 250; both branches below use it twice, so
    // the doubling adds 500 to what the round already paid.
    const float half = showing->gold * 0.5f;
    auto pay = [half]
    {
        // Looked up again, as the coins may call back later.
        if (Player* player = Player::TryGet())
        {
            player->SetPlayerCurrency(player->PlayerCurrency() + half);
        }
    };
    // The coins call back whether or not any coin shows, but only while their object is active.
    if (coinAnimation != nullptr && coinAnimation->GetNode().ActiveInHierarchy())
    {
        coinAnimation->DoExtraCoin(pay, pay);
    }
    else
    {
        pay();
        pay();
    }
    PlaySFX(&AudioManager::doubleCoinSFX);
    BackToGameMusic();
}

void TournamentRewardPanel::Next()
{
    Player* player = Player::TryGet();
    // The first tournament ends without an interstitial. Once the flag is cleared, here or in
    // Double, later presses of Next ask for one; so does a press with no player present.
    if (player != nullptr && player->firstEverTournament)
    {
        player->firstEverTournament = false;
    }
    else if (AdsManager* ads = AdsManager::TryGet())
    {
        ads->RequestInterstitial();
    }
    // An advertisement asked for still pays once when it reports; it finds the tournament over.
    current = nullptr;
    EndTournament();
    PlaySFX(&AudioManager::buttonSFX);
    BackToGameMusic();
}

} // namespace game
