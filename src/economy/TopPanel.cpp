/*
 * Keeps the strip's texts in step with the game and runs the timers behind its tournament button.
 * Initialize hides the button and subscribes to the player, the barracks, the targets and the
 * events; a balance change rewrites the gold text, and the other income signals recompute the
 * rate. The game-start signal then restores a saved wait or offers the button. A round passes
 * through start, pre-end and end: pre-end loads `tournamentTimer`, and end starts the routine that
 * counts it down. With all ranks cleared, a countdown to the daily reset runs instead, and
 * OnLadderReset offers the tournament again.
 */
#include "economy/TopPanel.h"

#include "barracks/Barracks.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/PlayerSaveData.h"
#include "core/SettingsPanel.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "events/DailyLadder.h"
#include "events/SpecialEventManager.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "targets/TargetManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game
{

namespace
{
// Widgets may be left unset, so a null node is skipped here and callers need no test of their own.
void SetShown(eng::Node* node, bool shown)
{
    if (node != nullptr)
    {
        node->SetActive(shown);
    }
}

// Calling an empty std::function throws std::bad_function_call, and the tournament's hooks may be
// empty; the test turns such a call into a no-op.
template <typename F, typename... Args> void CallIfSet(const F& hook, Args&&... args)
{
    if (hook)
    {
        hook(std::forward<Args>(args)...);
    }
}

// A pop of a rectangle: up to `peak` over `up` seconds, then back to 1 over 0.2 s after 0.1 s.
eng::Sequence Pop(eng::RectTransform& rect, float up, eng::Ease ease, eng::Sequence& previous)
{
    // A pop still running ends where it started, so quick successive pops never grow the text.
    if (previous.IsActive())
    {
        // Killing leaves the scale wherever the tween had brought it, say 1.1, so it is put back
        // to 1 by hand.
        previous.Kill();
        rect.GetNode().localScale = {1.0f, 1.0f, 1.0f};
    }
    eng::Sequence pop = rect.GetEngine().tweens.NewSequence();
    pop.Append(eng::DOScale(rect, 1.2f, up).SetEase(ease))
        .AppendInterval(0.1f)
        .Append(eng::DOScale(rect, 1.0f, 0.2f))
        .SetLink(&rect.GetNode());
    // The caller stores the result in the variable it passed as `previous`; otherwise the next
    // call could not find and stop this pop.
    return pop;
}
} // namespace

// Singletons missing at this moment are skipped and get no subscription later, so they have to
// exist before this step. It is meant to run once: a second run would add a second set of
// subscriptions, and each signal would then be handled twice.
void TopPanel::Initialize()
{
    player = Player::TryGet();
    barracks = Barracks::TryGet();
    GameManager* gm = GameManager::TryGet();
    if (gm != nullptr)
    {
        tournamentTimeInterval = gm->tournamentEventTimeInterval;
        subscriptions.push_back(gm->onGameStart.Subscribe([this] { Instance_onGameStart(); }));
    }
    if (auto* image = shootingTournamentEventButton != nullptr
                          ? shootingTournamentEventButton->GetNode().GetComponent<eng::Image>()
                          : nullptr)
    {
        // The lit picture is read from the button itself, before SetEventButtonState can replace
        // it with the disabled one.
        tournamentLitSprite = image->sprite;
    }
    if (shootingTournamentEventButton != nullptr)
    {
        tournamentClick = shootingTournamentEventButton->onClick.Subscribe([this] { OpenTournamentPanel(); });
    }
    if (settingsButton != nullptr)
    {
        settingsClick = settingsButton->onClick.Subscribe([this] { OpenSettings(); });
    }
    SetShown(buttonGlowFX, false);
    if (shootingTournamentEventButton != nullptr)
    {
        shootingTournamentEventButton->GetNode().SetActive(false);
    }

    // Takes and ignores whatever arguments an event passes, so one handler fits signals with
    // different signatures.
    auto refresh = [this](auto&&...) { UpdateGPS(); };
    if (player != nullptr)
    {
        subscriptions.push_back(
            player->onPlayerCurrencyChanged.Subscribe([this](float balance) { ShowGold(balance); }));
        subscriptions.push_back(player->onAdBoostIncomeMultiplyerChange.Subscribe(refresh));
        subscriptions.push_back(player->onAdBoostTimeScaleChange.Subscribe(refresh));
    }
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        subscriptions.push_back(
            events->startShootingTournamentEvent.Subscribe([this] { Instance_startShootingTournamentEvent(); }));
        subscriptions.push_back(events->preEndShootingTournamentEvent.Subscribe(
            [this](bool cleared, float gold) { Instance_preEndShootingTournamentEvent(cleared, gold); }));
        subscriptions.push_back(
            events->endShootingTournamentEvent.Subscribe([this] { Instance_endShootingTournamentEvent(); }));
    }
    if (TargetManager* targets = TargetManager::TryGet())
    {
        subscriptions.push_back(targets->onNewTargetAdded.Subscribe(refresh));
    }
    if (barracks != nullptr)
    {
        subscriptions.push_back(barracks->onIncomeMultiplyerChange.Subscribe(refresh));
        subscriptions.push_back(barracks->onTimeMultiplyerChange.Subscribe(refresh));
        subscriptions.push_back(barracks->onSoldierSentToTraining.Subscribe(refresh));
        subscriptions.push_back(barracks->onSoldierBackFromTraining.Subscribe(refresh));
    }

    // The first balance is written without a pop and with two decimals, so 12.5 shows as 12.50
    // after the coin picture. Later changes go through ShowGold, which formats with
    // ChangeBigNumberToString instead.
    if (coinText != nullptr)
    {
        char balance[48];
        std::snprintf(balance, sizeof balance, "%.2f",
                      static_cast<double>(player != nullptr ? player->PlayerCurrency() : 0.0f));
        coinText->text = std::string(GOLD_PREFIX) + balance;
    }
    if (player != nullptr)
    {
        ShowLevelText(player->PlayerCurrentStats().playerlevel);
    }
    if (coinPerSecondText != nullptr)
    {
        coinPerSecondText->text = "0.00" + coinPerSecString;
    }
    if (coinRect != nullptr)
    {
        // The resting place is kept because the slide at a round's start moves the block, and the
        // slide at its end needs a position to return to.
        oriCoinAnchoredPos = coinRect->anchoredPosition;
    }
}

// The handlers capture `this`, so no subscription may outlive the panel.
void TopPanel::OnDestroy()
{
    subscriptions.clear();
    levelUpWatch.Reset();
    tournamentClick.Reset();
    settingsClick.Reset();
}

// ---- Gold, level and rate ------------------------------------------------------------------------

void TopPanel::ShowGold(float balance)
{
    CoinTextAnim(GOLD_POP_DURATION);
    if (coinText != nullptr)
    {
        coinText->SetText(GOLD_PREFIX, Util::ChangeBigNumberToString(balance));
    }
    oldNumber = balance;
}

void TopPanel::CoinTextAnim(float duration)
{
    if (auto* rect = coinText != nullptr ? eng::RectTransform::Of(coinText->GetNode()) : nullptr)
    {
        // Pop stops the sequence still held in coinPop before the assignment replaces it with the
        // new one.
        coinPop = Pop(*rect, duration, eng::Ease::OutQuint, coinPop);
    }
}

void TopPanel::ShowLevelText(int level)
{
    if (playerLevelText != nullptr)
    {
        playerLevelText->text = std::to_string(level);
    }
}

// With 30 of 100 the bar fills to 0.3. With 120 of 100 the fraction is 1.2: the bar fills to 1,
// drops to 0 and fills again to 0.2. A maximum of 0 or less counts as exactly full, which avoids a
// division by zero and leaves the bar empty at the end. The badge pops even when there is no bar
// to fill.
void TopPanel::UpdatePlayerLevelProgress(float amount, float maximum)
{
    const float f = maximum > 0.0f ? amount / maximum : 1.0f;
    if (auto* rect = badgeGO != nullptr ? eng::RectTransform::Of(*badgeGO) : nullptr)
    {
        badgePop = Pop(*rect, 0.2f, eng::Ease::OutQuad, badgePop);
    }
    if (playerLevelProgress == nullptr)
    {
        return;
    }
    eng::Image* bar = playerLevelProgress;
    // A fill still on its way ends first, so a fast second gain starts from where the first ended.
    if (levelFill.IsActive())
    {
        levelFill.Complete();
    }
    levelFill = GetEngine().tweens.NewSequence();
    if (f < 1.0f)
    {
        levelFill.Append(eng::DOFillAmount(*bar, f, 0.2f));
    }
    else
    {
        // The callback empties the bar between the two fills; without it the second tween would
        // run backwards from 1 down to the remainder.
        levelFill.Append(eng::DOFillAmount(*bar, 1.0f, 0.2f))
            .AppendCallback([bar] { bar->fillAmount = 0.0f; })
            .Append(eng::DOFillAmount(*bar, f - 1.0f, 0.2f));
    }
    levelFill.SetLink(&bar->GetNode());
}

// Two rates are computed separately. The base rate sums gold per interval over the spots, so a
// soldier earning 10 gold every 5 seconds adds 2. The rate on screen does not come from that sum:
// the stand works it out from the ad time-scale factor, which is 1 without a player.
void TopPanel::UpdateGPS()
{
    const SoldierStand* stand = SoldierStand::TryGet();
    float base = 0.0f;
    if (stand != nullptr)
    {
        for (const SoldierSpot* spot : stand->soldierSpots)
        {
            const Soldier* soldier = spot->soldier;
            // Empty spots add nothing, and an interval of 0 is passed over because it would divide
            // by zero.
            if (soldier != nullptr && soldier->goldTimeInterval > 0.0f)
            {
                base += soldier->goldEarnedInterval / soldier->goldTimeInterval;
            }
        }
    }
    originalGoldPerSec = base;
    // Every income factor of the profile and the barracks, as each payout multiplies them.
    const float boost = player != nullptr ? player->adBoostedTimeScaleMultiplyer : 1.0f;
    goldPerSec = stand != nullptr ? stand->TrainingIncomeRate(boost) : 0.0f;
    if (coinPerSecondText != nullptr)
    {
        coinPerSecondText->text = Util::ChangeToGPS(goldPerSec) + coinPerSecString;
    }
}

void TopPanel::ShowVIPBadge(int tier)
{
    // Index 0 of the list is never shown as a badge: with four sprites, tiers 1 to 3 pass. A
    // rejected tier leaves the badge as it was.
    if (badgeImage == nullptr || tier < 1 || tier >= static_cast<int>(playerRankSprite.size()))
    {
        return;
    }
    badgeImage->sprite = playerRankSprite[static_cast<std::size_t>(tier)];
    badgeImage->GetNode().SetActive(true);
}

// ---- Settings ------------------------------------------------------------------------------------

void TopPanel::OpenSettings()
{
    if (settingsPanel == nullptr)
    {
        return;
    }
    SetShown(settingsPanel->settingsCanvas, true);
    settingsPanel->OnOpenSettings();
}

// ---- Tournament button and timers ----------------------------------------------------------------

int TopPanel::RankCount() const
{
    return tournament.rankCount ? tournament.rankCount() : 0;
}

bool TopPanel::AllRanksCleared() const
{
    // The count is 0 while the tournament has not linked itself. Without the test for more than 0,
    // a profile with no rank cleared would then pass as having cleared them all.
    return player != nullptr && RankCount() > 0 && player->maxRankCleared >= RankCount();
}

bool TopPanel::TournamentButtonShown() const
{
    return shootingTournamentEventButton != nullptr && shootingTournamentEventButton->GetNode().ActiveSelf();
}

bool TopPanel::IntervalTimerRunning() const
{
    return GetEngine().routines.IsRunning(intervalRoutine);
}

bool TopPanel::DailyCountDownRunning() const
{
    return GetEngine().routines.IsRunning(dailyRoutine);
}

// Does nothing until the tournament has linked its panel. Both callers go on to
// SetEventButtonState, which settles the final glow and needs the button to be active already for
// that.
void TopPanel::ShowTournamentButton(bool glow)
{
    if (shootingTournamentEventButton == nullptr || !TournamentAvailable())
    {
        return;
    }
    shootingTournamentEventButton->GetNode().SetActive(true);
    SetShown(buttonGlowFX, glow);
}

void TopPanel::SetPlayButton(bool shown)
{
    CallIfSet(tournament.setPlayButtonState, shown);
}

// Without a save, or at level 4 or below, the panel waits for a level-up. Otherwise it tests, in
// this order, for a wait still running, for all ranks cleared, and at last offers a round. A
// running wait comes first because its routine checks the ranks itself when it ends.
void TopPanel::Instance_onGameStart()
{
    if (player != nullptr)
    {
        oldNumber = player->PlayerCurrency();
    }
    UpdateGPS();
    const DataManager* data = DataManager::TryGet();
    const PlayerSaveData* save = data != nullptr && data->currentSaveData ? &*data->currentSaveData : nullptr;
    restored = true;
    if (save == nullptr || save->playerCurrentStats.playerlevel <= TOURNAMENT_MIN_LEVEL)
    {
        // The watch is set before the direct call below, so that a call which offers the button at
        // once also drops the watch.
        if (player != nullptr && !levelUpWatch.Active())
        {
            levelUpWatch = player->onPlayerLevelUpEvent.Subscribe([this] { Instance_playerLevelUpEvent(); });
        }
        // A profile already past the level (a new game in debug mode) is offered the button now.
        Instance_playerLevelUpEvent();
        return;
    }
    ShowTournamentButton(false);
    if (save->tournamentTimer > 0.0f)
    {
        // A date that cannot be parsed becomes the earliest one, which makes the time away so long
        // that the wait counts as over.
        const eng::DateTime saved =
            eng::DateTime::ParseInvariant(save->lastActiveTime).value_or(eng::DateTime::MinValue());
        // A clock moved backwards is no time away.
        const double elapsed = std::max(GetEngine().Clock().Now() - saved, 0.0);
        if (elapsed < static_cast<double>(save->tournamentTimer))
        {
            // A saved wait of 300 s resumes with 180 after 120 s away. After 400 s away it is
            // over, and control falls through to the rank check.
            tournamentTimer = static_cast<float>(static_cast<double>(save->tournamentTimer) - elapsed);
            StartIntervalTimer();
            SetPlayButton(false);
            SetEventButtonState(false);
            return;
        }
        tournamentTimer = 0.0f;
    }
    // Every rank cleared today (the profile keeps today's ranks): nothing to play until the reset.
    if (AllRanksCleared())
    {
        EnterAllClearedState();
        return;
    }
    SetPlayButton(true);
    SetEventButtonState(true);
}

void TopPanel::Instance_playerLevelUpEvent()
{
    if (player == nullptr || player->PlayerCurrentStats().playerlevel <= TOURNAMENT_MIN_LEVEL || !TournamentAvailable())
    {
        return;
    }
    ShowTournamentButton(true);
    SetEventButtonState(tournamentTimer <= 0.0f);
    // The watch survives each level-up that fails the test above and is dropped only once that
    // test has passed.
    levelUpWatch.Reset();
}

// Switches the sprite, the glow and the timer text together so they cannot disagree. The glow also
// needs the button to be visible, so the button has to be shown before this call.
void TopPanel::SetEventButtonState(bool isLit)
{
    lit = isLit;
    if (shootingTournamentEventButton != nullptr)
    {
        if (auto* image = shootingTournamentEventButton->GetNode().GetComponent<eng::Image>())
        {
            image->sprite = isLit ? tournamentLitSprite : shootingTournamentEventButton->spriteState.disabledSprite;
        }
    }
    SetShown(buttonGlowFX, isLit && TournamentButtonShown());
    SetShown(shootingTournamentEventTimerText != nullptr ? &shootingTournamentEventTimerText->GetNode() : nullptr,
             !isLit);
}

void TopPanel::OpenTournamentPanel()
{
    SetShown(dailyTournamentCanvas, true);
    CallIfSet(tournament.openTournamentPanel);
}

// With 20 s left and 50 s away the timer drops to -30. A running IntervalTimer leaves its loop on
// the next pass and sets the value back to 0.
void TopPanel::CheckTimers(float seconds)
{
    if (tournamentTimer > 0.0f && seconds > 0.0f)
    {
        tournamentTimer -= seconds;
    }
}

// Reached from the game's start, from the end of a round and from the end of a wait. The unlit
// state shows the timer text, which the countdown started here fills with the time to the reset.
void TopPanel::EnterAllClearedState()
{
    tournamentTimer = 0.0f;
    StartDailyResetCountDown();
    SetPlayButton(false);
    CallIfSet(tournament.showDailyTime, false);
    SetEventButtonState(false);
}

void TopPanel::StartIntervalTimer()
{
    // An older countdown is stopped first: two running together would both subtract the frame
    // time, and the wait would pass twice as fast.
    if (intervalRoutine.Valid())
    {
        StopRoutine(intervalRoutine);
    }
    intervalRoutine = StartRoutine(IntervalTimer());
}

void TopPanel::StartDailyResetCountDown()
{
    if (dailyRoutine.Valid())
    {
        StopRoutine(dailyRoutine);
    }
    dailyRoutine = StartRoutine(DailyResetCountDown());
}

eng::Routine TopPanel::IntervalTimer()
{
    while (tournamentTimer > 0.0f)
    {
        // With every rank cleared the text is left alone, since the daily countdown writes to the
        // same widget.
        if (!AllRanksCleared())
        {
            const std::string text = IntervalTimerText(tournamentTimer);
            CallIfSet(tournament.showDailyTimerText, text);
            if (shootingTournamentEventTimerText != nullptr)
            {
                shootingTournamentEventTimerText->text = text;
            }
        }
        co_await eng::WaitFrame();
        tournamentTimer -= GetEngine().time.deltaTime;
    }
    tournamentTimer = 0.0f;
    // The finished routine gives up its handle, so the next StartIntervalTimer does not try to
    // stop it.
    intervalRoutine = {};
    // With every rank cleared meanwhile there is nothing to play until the reset.
    if (AllRanksCleared())
    {
        EnterAllClearedState();
        co_return;
    }
    SetEventButtonState(true);
    SetPlayButton(true);
}

eng::Routine TopPanel::DailyResetCountDown()
{
    // The target is fixed once, before the loop. Computed anew on each pass it would jump to the
    // following day at the reset, and the loop would not end.
    const eng::DateTime target = NextDailyReset(GetEngine().Clock().Now());
    while (true)
    {
        // Measured against the clock instead of summing frame times, so a pause between frames
        // does not make the countdown lag.
        const double remaining = target - GetEngine().Clock().Now();
        if (remaining < 0.0)
        {
            break;
        }
        if (shootingTournamentEventTimerText != nullptr)
        {
            shootingTournamentEventTimerText->text = DailyTimerText(remaining);
        }
        co_await eng::WaitFrame();
    }
    // Running out only clears the handle; lighting the button again is left to OnLadderReset.
    dailyRoutine = {};
}

// The profile's cleared ranks have to be reset before this call; otherwise the countdown stops and
// the button stays unlit. A wait still running is left alone, because IntervalTimer lights the
// button when it ends.
void TopPanel::OnLadderReset()
{
    if (dailyRoutine.Valid())
    {
        StopRoutine(dailyRoutine);
        dailyRoutine = {};
    }
    if (tournamentTimer > 0.0f || !TournamentButtonShown() || AllRanksCleared())
    {
        return;
    }
    SetPlayButton(true);
    SetEventButtonState(true);
}

void TopPanel::Instance_startShootingTournamentEvent()
{
    SetEventButtonState(false);
    SetPlayButton(false);
    if (badgeRect != nullptr)
    {
        // The block's own width is added to the 200 units: a badge 300 wide slides to -500.
        eng::DOAnchorPosX(*badgeRect, -200.0f - badgeRect->sizeDelta.x, SLIDE_DURATION);
    }
    if (coinRect != nullptr)
    {
        eng::DOAnchorPosY(*coinRect, 200.0f - oriCoinAnchoredPos.y, SLIDE_DURATION);
    }
    if (tournamentButtonRect != nullptr)
    {
        eng::DOAnchorPosX(*tournamentButtonRect, -tournamentButtonRect->sizeDelta.x, SLIDE_DURATION);
    }
}

void TopPanel::Instance_preEndShootingTournamentEvent(bool, float)
{
    // Has to come before the end step: IntervalTimer started with a timer of 0 would end its wait
    // at once and light the button again.
    tournamentTimer = tournamentTimeInterval;
}

void TopPanel::Instance_endShootingTournamentEvent()
{
    if (!AllRanksCleared())
    {
        StartIntervalTimer();
    }
    else
    {
        EnterAllClearedState();
    }
    if (tournamentButtonRect != nullptr)
    {
        eng::DOAnchorPosX(*tournamentButtonRect, 0.0f, SLIDE_DURATION);
    }
    if (badgeRect != nullptr)
    {
        eng::DOAnchorPosX(*badgeRect, 0.0f, SLIDE_DURATION);
    }
    if (coinRect != nullptr)
    {
        eng::DOAnchorPosY(*coinRect, oriCoinAnchoredPos.y, SLIDE_DURATION);
    }
}

// ---- Texts ---------------------------------------------------------------------------------------

std::string TopPanel::IntervalTimerText(float seconds)
{
    // Fractions are cut off and minutes run past 59: 125.9 gives "02:05" and 3725 gives "62:05". A
    // negative time shows as "00:00".
    const long whole = seconds > 0.0f ? static_cast<long>(seconds) : 0L;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

std::string TopPanel::DailyTimerText(double seconds)
{
    // Seconds are dropped: 3725 gives "01:02", and the last minute shows as "00:00".
    const long whole = seconds > 0.0 ? static_cast<long>(seconds) : 0L;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 3600, (whole / 60) % 60);
    return text;
}

eng::DateTime TopPanel::NextDailyReset(const eng::DateTime& now)
{
    // The ladder's own rule is used, so the countdown shown here aims at the same moment as the
    // ladder.
    return DailyLadder::NextReset(now);
}

} // namespace game
