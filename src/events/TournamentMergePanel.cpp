/*
 * Drives the round's display from the manager's events. StartMerge resets the panel for a rank,
 * the countdown event fixes the target total and starts ClockRoutine, and the pre-end event starts
 * EndRoutine, which hands over to the reward panel. The clock here does not end the round: the end
 * comes from SpecialEventManager and reaches the clock through `stopTour`. Initialize must run
 * before a panel or banner moves, since it records the places they return to, and StartMerge
 * before each countdown, since it clears `stopTour`.
 */
#include "events/TournamentMergePanel.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "core/GameManager.h"
#include "core/Util.h"
#include "events/DailyTournamentPanel.h"
#include "events/SpecialEventManager.h"
#include "events/TournamentRewardPanel.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

#include <algorithm>
#include <cstdio>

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
void Show(eng::Node* node, bool shown)
{
    if (node != nullptr)
    {
        node->SetActive(shown);
    }
}
} // namespace

void TournamentMergePanel::Initialize()
{
    if (winnerRect != nullptr)
    {
        winnerOriPos = winnerRect->anchoredPosition;
    }
    if (timerOverRect != nullptr)
    {
        timerOverOriPos = timerOverRect->anchoredPosition;
    }
    if (myRect == nullptr)
    {
        myRect = GetNode().GetComponent<eng::RectTransform>();
    }
    restX = myRect != nullptr ? myRect->anchoredPosition.x : 0.0f;
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        subscriptions.push_back(
            events->startTournamentCountDownEvent.Subscribe([this] { Instance_startTournamentCountDownEvent(); }));
        subscriptions.push_back(events->preEndShootingTournamentEvent.Subscribe(
            [this](bool cleared, float gold) { Instance_preEndShootingTournamentEvent(cleared, gold); }));
        subscriptions.push_back(
            events->endShootingTournamentEvent.Subscribe([this] { Instance_endShootingTournamentEvent(); }));
        // This is a single slot, not an event: assigning it replaces whatever listener was there,
        // and OnDestroy must empty it because the lambda holds `this`.
        events->onTournamentTargetRemoved = [this] { SetTournamentCounterText(); };
    }
    Show(tournamentCounterRect != nullptr ? &tournamentCounterRect->GetNode() : nullptr, false);
    Show(askToTapText != nullptr ? &askToTapText->GetNode() : nullptr, false);
    Show(confettiParticle, false);
    Show(winnerRect != nullptr ? &winnerRect->GetNode() : nullptr, false);
    Show(timerOverRect != nullptr ? &timerOverRect->GetNode() : nullptr, false);
}

void TournamentMergePanel::OnDestroy()
{
    subscriptions.clear();
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        events->onTournamentTargetRemoved = nullptr;
    }
}

std::string TournamentMergePanel::ClockText(float seconds)
{
    char text[32];
    // Negative time is held at zero, so 7.5 gives "7.50" and -0.01 gives "0.00", without a minus
    // sign.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(std::max(seconds, 0.0f)));
    return text;
}

void TournamentMergePanel::SetTimerText(const std::string& text)
{
    if (tournamentTimerText != nullptr)
    {
        tournamentTimerText->text = text;
    }
}

void TournamentMergePanel::StopPulse()
{
    if (pulse.IsActive())
    {
        pulse.Kill();
    }
    // The scale is reset by hand because the pulse may be stopped anywhere between 1 and 1.15.
    // With no pulse running this just sets the size to 1.
    if (askToTapText != nullptr)
    {
        if (auto* rect = askToTapText->GetNode().GetComponent<eng::RectTransform>())
        {
            rect->GetNode().localScale = eng::Vec3{1.0f, 1.0f, 1.0f};
        }
    }
}

void TournamentMergePanel::StartMerge(int rank)
{
    GetNode().SetActive(true);
    startTimer = 3.0f;
    // The end of a round leaves this true; if it stayed so, the clock's loop would end before its
    // first frame.
    stopTour = false;
    amtCleared = 0;
    if (tournamentFillCounter != nullptr)
    {
        tournamentFillCounter->fillAmount = 0.0f;
    }
    Show(askToTapText != nullptr ? &askToTapText->GetNode() : nullptr, true);
    SetTimerText("READY");
    const GameManager* gm = GameManager::TryGet();
    const Barracks* barracks = Barracks::TryGet();
    // On a bad rank or a missing part the panel is still up and reset, but the rank row keeps its
    // old content.
    if (tournamentRank == nullptr || tournamentPanel == nullptr || gm == nullptr || rank < 0 ||
        rank >= tournamentPanel->RankCount())
    {
        return;
    }
    int base = 0;
    if (barracks != nullptr && !gm->prizeList.empty())
    {
        // Clamping keeps the index inside the list: with 5 prizes, a newSoldierIndex of 0 gives
        // element 0 and one of 9 gives element 4. An empty list never gets here and leaves the
        // base at 0.
        base = gm->prizeList[static_cast<std::size_t>(
            std::clamp(barracks->newSoldierIndex - 1, 0, static_cast<int>(gm->prizeList.size()) - 1))];
    }
    const std::size_t r = static_cast<std::size_t>(rank);
    const std::string sprite = r < tournamentPanel->rankSprites.size() ? tournamentPanel->rankSprites[r] : "";
    tournamentRank->PopulateData(sprite, tournamentPanel->rankNames[r], tournamentPanel->ClearPrize(rank, base),
                                 TournamentRankState::unlocked);
}

void TournamentMergePanel::Instance_startTournamentCountDownEvent()
{
    const SpecialEventManager* events = SpecialEventManager::TryGet();
    // The total is taken once, here, so the round's targets must be in the manager's list before
    // this event is raised. Later counts are measured against it.
    maxString = events != nullptr ? static_cast<int>(events->tournamentTargets.size()) : 0;
    if (tournamentCounterText != nullptr)
    {
        tournamentCounterText->text = std::to_string(maxString) + " / " + std::to_string(maxString);
    }
    Show(tournamentCounterRect != nullptr ? &tournamentCounterRect->GetNode() : nullptr, true);
    if (clockRoutine.Valid())
    {
        StopRoutine(clockRoutine);
    }
    clockRoutine = StartRoutine(ClockRoutine());
}

eng::Routine TournamentMergePanel::ClockRoutine()
{
    // READY stays for this second and the three digits take one each, so GO appears 4 s after the
    // event, the length of COUNTDOWN_WAIT.
    co_await eng::WaitSeconds(1.0f);
    for (const char* digit : {"3", "2", "1"})
    {
        SetTimerText(digit);
        PlaySFX(&AudioManager::countdownBeepSFX);
        co_await eng::WaitSeconds(1.0f);
    }
    SetTimerText("GO");
    PlaySFX(&AudioManager::countdownGoSFX);
    co_await eng::WaitSeconds(1.0f);
    const GameManager* gm = GameManager::TryGet();
    startTimer = gm != nullptr ? gm->tournamentDuration : 0.0f;
    StopPulse();
    // The round may have ended during the waits above; then no pulse starts, and the loop below is
    // skipped too.
    if (askToTapText != nullptr && !stopTour)
    {
        pulse = eng::DOScale(askToTapText->GetNode(), 1.15f, 0.25f)
                    .SetEase(eng::Ease::Linear)
                    .SetLoops(-1, eng::LoopType::Yoyo);
    }
    while (startTimer > 0.0f && !stopTour)
    {
        // The text is written before the wait and the flag is tested after it, so an end raised
        // during the wait is seen before the clock could overwrite the final "0.00".
        SetTimerText(ClockText(startTimer));
        co_await eng::WaitFrame();
        startTimer -= GetEngine().time.deltaTime;
    }
    // The last frame usually overshoots: 0.01 s left minus a 0.016 s frame is -0.006, which is put
    // back to 0. A round stopped early keeps its remaining time in `startTimer`.
    if (startTimer < 0.0f)
    {
        startTimer = 0.0f;
        SetTimerText(ClockText(0.0f));
    }
    StopPulse();
    clockRoutine = {};
}

void TournamentMergePanel::SetTournamentCounterText()
{
    const SpecialEventManager* events = SpecialEventManager::TryGet();
    const int left = events != nullptr ? static_cast<int>(events->tournamentTargets.size()) : 0;
    // The manager's list must already be without the fallen target. With 6 in all and 2 left, 4
    // are cleared: the bar goes to 0.67 while the text counts down to "2 / 6".
    amtCleared = maxString - left;
    if (tournamentFillCounter != nullptr && maxString > 0)
    {
        eng::DOFillAmount(*tournamentFillCounter, static_cast<float>(amtCleared) / static_cast<float>(maxString), 0.2f);
    }
    if (tournamentCounterText != nullptr)
    {
        tournamentCounterText->text = std::to_string(left) + " / " + std::to_string(maxString);
    }
}

void TournamentMergePanel::Instance_preEndShootingTournamentEvent(bool cleared, float gold)
{
    // The clock is not stopped through its handle; it sees this flag at its next check and
    // finishes by itself.
    stopTour = true;
    SetTimerText("0.00");
    StopPulse();
    if (endRoutine.Valid())
    {
        StopRoutine(endRoutine);
    }
    endRoutine = StartRoutine(EndRoutine(cleared, gold));
}

eng::Routine TournamentMergePanel::EndRoutine(bool cleared, float gold)
{
    // A clear reaches the hand-over after three waits of 0.5 s, time-up after two.
    if (cleared)
    {
        co_await eng::WaitSeconds(0.5f);
        Show(confettiParticle, true);
        if (AudioManager* audio = AudioManager::TryGet())
        {
            audio->FadeBGMVolume(0.0f, 0.5f);
        }
        PlaySFX(&AudioManager::tournamentWinSFX);
        co_await eng::WaitSeconds(0.5f);
        if (winnerRect != nullptr)
        {
            winnerRect->GetNode().SetActive(true);
            eng::DOAnchorPosY(*winnerRect, BANNER_HEIGHT, SLIDE_DURATION);
        }
    }
    else
    {
        PlaySFX(&AudioManager::countdownGoSFX);
        co_await eng::WaitSeconds(0.5f);
        if (timerOverRect != nullptr)
        {
            timerOverRect->GetNode().SetActive(true);
            eng::DOAnchorPosY(*timerOverRect, BANNER_HEIGHT, SLIDE_DURATION);
        }
    }
    co_await eng::WaitSeconds(0.5f);
    // Hand over: this panel slides away to the left, whole, and the reward panel takes its place.
    if (myRect != nullptr)
    {
        eng::Node* node = &GetNode();
        // A panel 800 units wide goes to x = -840. It is switched off only when the slide
        // completes, or it would vanish at once.
        eng::DOAnchorPosX(*myRect, -myRect->Size().x - HAND_OVER_MARGIN, SLIDE_DURATION)
            .OnComplete([node] { node->SetActive(false); });
    }
    if (rewardPanelRect != nullptr)
    {
        rewardPanelRect->GetNode().SetActive(true);
        eng::DOAnchorPos(*rewardPanelRect, {0.0f, 0.0f}, SLIDE_DURATION);
    }
    endRoutine = {};
    if (rewardPanel != nullptr)
    {
        rewardPanel->StartSequence(gold, cleared);
    }
}

void TournamentMergePanel::Instance_endShootingTournamentEvent()
{
    // Both panels go back to their resting place (with the grid's return) and out of sight.
    for (eng::RectTransform* panel : {myRect, rewardPanelRect})
    {
        // A hidden panel is skipped: after a completed hand-over this panel is already off, so
        // just the reward panel slides back here.
        if (panel != nullptr && panel->GetNode().ActiveSelf())
        {
            eng::Node* node = &panel->GetNode();
            eng::DOAnchorPosX(*panel, restX, SLIDE_DURATION).OnComplete([node] { node->SetActive(false); });
        }
    }
    // The banners go back up and out of sight until the next round.
    for (eng::RectTransform* banner : {winnerRect, timerOverRect})
    {
        if (banner != nullptr)
        {
            eng::Node* node = &banner->GetNode();
            const float rest = banner == winnerRect ? winnerOriPos.y : timerOverOriPos.y;
            eng::DOAnchorPosY(*banner, rest, SLIDE_DURATION).OnComplete([node] { node->SetActive(false); });
        }
    }
    StopPulse();
    Show(tournamentCounterRect != nullptr ? &tournamentCounterRect->GetNode() : nullptr, false);
    Show(askToTapText != nullptr ? &askToTapText->GetNode() : nullptr, false);
    Show(confettiParticle, false);
}

} // namespace game
