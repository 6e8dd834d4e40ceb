/*
 * Shows the tournament ladder as rows and starts the next rank from it. Initialize hands the top
 * panel a set of callbacks and then waits for the game's start, which builds the rows, starts the
 * countdown and hooks the buttons. The player's maxRankCleared is the shared state: it decides the
 * row states and is also the rank that the play button asks SpecialEventManager to start. Rows are
 * redrawn when a round ends, when a soldier type is unlocked and when the countdown resets the
 * ladder.
 */
#include "events/DailyTournamentPanel.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/Soldier.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "economy/TopPanel.h"
#include "events/DailyLadder.h"
#include "events/SpecialEventManager.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsManager.h"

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
} // namespace

void DailyTournamentPanel::Initialize(TopPanel* top)
{
    topPanel = top;
    if (GameManager* gm = GameManager::TryGet())
    {
        subscriptions.push_back(gm->onGameStart.Subscribe([this] { Instance_onGameStart(); }));
    }
    if (topPanel != nullptr)
    {
        TopPanel::TournamentLink& link = topPanel->tournament;
        link.openTournamentPanel = [this] { OpenTournamentPanel(); };
        link.setPlayButtonState = [this](bool shown) { SetPlayButtonState(shown); };
        link.showDailyTime = [this](bool shown)
        {
            if (dailyTimeGO != nullptr)
            {
                dailyTimeGO->SetActive(shown);
            }
        };
        link.showDailyTimerText = [this](const std::string& text)
        {
            if (dailyTimerText != nullptr)
            {
                dailyTimerText->text = text;
            }
        };
        link.rankCount = [this] { return RankCount(); };
    }
    if (dailyTournamentCanvas != nullptr)
    {
        dailyTournamentCanvas->SetActive(false);
    }
}

void DailyTournamentPanel::OnDestroy()
{
    subscriptions.clear();
    playClick.Reset();
    exitClick.Reset();
}

// Picks the prize that the rank prizes are multiplied from. The index is one below newSoldierIndex
// and is held inside the list: with 10 prizes, a newSoldierIndex of 4 reads entry 3, 0 reads entry
// 0 and 15 reads entry 9. Missing managers or an empty list give 0, which makes every row's prize
// 0.
int DailyTournamentPanel::PrizeBase() const
{
    const GameManager* gm = GameManager::TryGet();
    const Barracks* barracks = Barracks::TryGet();
    if (gm == nullptr || barracks == nullptr || gm->prizeList.empty())
    {
        return 0;
    }
    const int index = std::clamp(barracks->newSoldierIndex - 1, 0, static_cast<int>(gm->prizeList.size()) - 1);
    return gm->prizeList[static_cast<std::size_t>(index)];
}

// Scales the base by the rank's clear multiplier: a multiplier of 2.5 on a base of 200 gives 500.
// SpecialEventManager adds the same product when a round is cleared; the gold for single targets
// is not part of it. A rank without a multiplier gives 0.
float DailyTournamentPanel::ClearPrize(int rank, int base) const
{
    const GameManager* gm = GameManager::TryGet();
    if (gm == nullptr || rank < 0 || rank >= static_cast<int>(gm->tournamentClearMultiplierList.size()))
    {
        return 0.0f;
    }
    return gm->tournamentClearMultiplierList[static_cast<std::size_t>(rank)] * static_cast<float>(base);
}

void DailyTournamentPanel::Instance_onGameStart()
{
    const int base = PrizeBase();
    if (Barracks* barracks = Barracks::TryGet())
    {
        subscriptions.push_back(barracks->onNewSoldierTypeUnlocked.Subscribe(
            [this](Soldier* soldier) { Instance_onNewSoldierTypeUnlocked(soldier); }));
    }
    if (countdownRoutine.Valid())
    {
        StopRoutine(countdownRoutine);
    }
    countdownRoutine = StartRoutine(DailyResetCountDown());
    // The profile has already kept or dropped the saved ranks by the ladder's day.
    const Player* player = Player::TryGet();
    BuildRows(player != nullptr ? player->maxRankCleared : 0, base);
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        // StartTournament refuses ranks at or above this count, so it has to be set before the
        // play button can start a round.
        events->tournamentRankCount = RankCount();
        // The round's result has already been written to the player by the time this event is
        // raised, so the handler can simply read maxRankCleared again.
        subscriptions.push_back(
            events->endShootingTournamentEvent.Subscribe([this] { Instance_endShootingTournamentEvent(); }));
    }
    if (exitButton != nullptr)
    {
        exitClick = exitButton->onClick.Subscribe([this] { CloseTournamentPanel(); });
    }
    if (playButton != nullptr)
    {
        playClick = playButton->onClick.Subscribe([this] { PlayTournament(); });
    }
}

// Makes one row per entry of rankNames and marks it by its place relative to the cleared count:
// with 2 cleared out of 5, rows 0 and 1 are cleared, row 2 is unlocked, rows 3 and 4 stay locked.
void DailyTournamentPanel::BuildRows(int cleared, int base)
{
    if (!tournamentRankPrefab || rankSpawnPoint == nullptr)
    {
        LogError("DailyTournamentPanel: no row template or no place for the rows");
        return;
    }
    for (int i = 0; i < RankCount(); ++i)
    {
        eng::Node& row = tournamentRankPrefab(*rankSpawnPoint);
        row.name = "TournamentRank" + std::to_string(i);
        TournamentRank* rank = row.GetComponent<TournamentRank>();
        if (rank == nullptr)
        {
            LogError("DailyTournamentPanel: the row template has no TournamentRank");
            return;
        }
        tournamentRankList.push_back(rank);
        const TournamentRankState state = i < cleared    ? TournamentRankState::cleared
                                          : i == cleared ? TournamentRankState::unlocked
                                                         : TournamentRankState::locked;
        const std::string sprite =
            i < static_cast<int>(rankSprites.size()) ? rankSprites[static_cast<std::size_t>(i)] : std::string{};
        rank->PopulateData(sprite, rankNames[static_cast<std::size_t>(i)], ClearPrize(i, base), state);
    }
    if (cleared >= RankCount())
    {
        // Nothing is left to play today.
        if (playButton != nullptr)
        {
            playButton->GetNode().SetActive(false);
        }
        if (dailyTimeGO != nullptr)
        {
            dailyTimeGO->SetActive(false);
        }
    }
}

void DailyTournamentPanel::ShowStates(int cleared)
{
    for (int i = 0; i < static_cast<int>(tournamentRankList.size()); ++i)
    {
        tournamentRankList[static_cast<std::size_t>(i)]->SetState(i < cleared    ? TournamentRankState::cleared
                                                                  : i == cleared ? TournamentRankState::unlocked
                                                                                 : TournamentRankState::locked);
    }
}

void DailyTournamentPanel::Instance_onNewSoldierTypeUnlocked(Soldier* soldier)
{
    const GameManager* gm = GameManager::TryGet();
    if (soldier == nullptr || gm == nullptr || gm->prizeList.empty())
    {
        return;
    }
    // The unlocked soldier's own level is the index here, with no step back by one: level 3 reads
    // entry 3, as PrizeBase does when newSoldierIndex is 4.
    const int level = std::clamp(soldier->soldierLevel, 0, static_cast<int>(gm->prizeList.size()) - 1);
    RefreshPrizes(gm->prizeList[static_cast<std::size_t>(level)]);
}

// Walks the rows that were built rather than RankCount, because BuildRows may have stopped early
// and left the list shorter than rankNames.
void DailyTournamentPanel::RefreshPrizes(int base)
{
    for (int i = 0; i < static_cast<int>(tournamentRankList.size()); ++i)
    {
        const std::string sprite =
            i < static_cast<int>(rankSprites.size()) ? rankSprites[static_cast<std::size_t>(i)] : std::string{};
        tournamentRankList[static_cast<std::size_t>(i)]->PopulateData(
            sprite, rankNames[static_cast<std::size_t>(i)], ClearPrize(i, base), TournamentRankState::NULL_STATE);
    }
}

void DailyTournamentPanel::Instance_endShootingTournamentEvent()
{
    if (const Player* player = Player::TryGet())
    {
        ShowStates(player->maxRankCleared);
    }
}

void DailyTournamentPanel::SetPlayButtonState(bool state)
{
    if (playButton != nullptr)
    {
        playButton->GetNode().SetActive(state);
    }
    if (dailyTimeGO != nullptr)
    {
        dailyTimeGO->SetActive(!state);
    }
}

bool DailyTournamentPanel::IsOpen() const
{
    return dailyTournamentCanvas != nullptr && dailyTournamentCanvas->ActiveSelf();
}

void DailyTournamentPanel::OpenTournamentPanel()
{
    // The grid restores its soldier types after the ladder is built: the prizes are read afresh.
    RefreshPrizes(PrizeBase());
    if (dailyTournamentCanvas != nullptr)
    {
        dailyTournamentCanvas->SetActive(true);
    }
    if (panelRect != nullptr)
    {
        Util::DoOpenPanelAnimation(*panelRect);
    }
    PlaySFX(&AudioManager::buttonSFX);
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->FadeRangeSFXPlayer(0.0f, 0.25f);
    }
}

void DailyTournamentPanel::CloseTournamentPanel()
{
    // The canvas must stay active while the closing animation plays, so hiding is passed on as its
    // callback; IsOpen keeps returning true until it runs. Without panelRect there is nothing to
    // animate and the canvas goes off at once.
    auto hide = [this]
    {
        if (dailyTournamentCanvas != nullptr)
        {
            dailyTournamentCanvas->SetActive(false);
        }
    };
    if (panelRect != nullptr)
    {
        Util::DOClosePanelAnimation(*panelRect, hide);
    }
    else
    {
        hide();
    }
    PlaySFX(&AudioManager::buttonBackSFX);
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->FadeRangeSFXPlayer(1.0f, 0.5f);
    }
}

void DailyTournamentPanel::PlayTournament()
{
    Player* player = Player::TryGet();
    SpecialEventManager* events = SpecialEventManager::TryGet();
    if (player == nullptr || events == nullptr)
    {
        return;
    }
    // The number of cleared ranks doubles as the index of the next one: after ranks 0 and 1 the
    // count is 2, and rank 2 is played.
    const int rank = player->maxRankCleared;
    if (AnalyticsManager* analytics = AnalyticsManager::TryGet())
    {
        analytics->LogEvent(LOGEVENTTYPE::TOURNAMENT, "play", "level " + std::to_string(rank));
    }
    PlaySFX(&AudioManager::buttonSFX);
    // Refused for a rank past the ladder (every rank cleared): the panel stays as it is.
    if (!events->StartTournament(rank))
    {
        return;
    }
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->ChangeBGMWithFade(audio->tournamentBGM, 0.5f);
    }
    SetPlayButtonState(false);
    // SetPlayButtonState(false) has just turned the daily time on, so it is switched off again
    // here; swapping the two steps would leave it showing during the round.
    if (dailyTimeGO != nullptr)
    {
        dailyTimeGO->SetActive(false);
    }
    CloseTournamentPanel();
}

void DailyTournamentPanel::ResetLadder()
{
    Log("out");
    if (Player* player = Player::TryGet())
    {
        // Zeroed before the rows and the top panel are updated, so that whatever reads the count
        // from then on sees the new ladder. A round still running keeps its own rank and compares
        // it with this count when it ends.
        player->maxRankCleared = 0;
    }
    ShowStates(0);
    // The top panel offers the tournament again unless a wait between rounds runs.
    if (topPanel != nullptr)
    {
        topPanel->OnLadderReset();
    }
}

// Drops the fraction and splits the whole seconds: 3725.9 becomes 3725 and reads 01:02:05, while
// 90000 reads 25:00:00.
std::string DailyTournamentPanel::TimeSpanText(double seconds)
{
    const long whole = seconds > 0.0 ? static_cast<long>(seconds) : 0L;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, (whole / 60) % 60, whole % 60);
    return text;
}

// Checks the target against the clock on every frame, so a jump of the clock is noticed as soon as
// frames run again. If the target was passed 50 hours ago, the reset fires once and the target
// moves on by three days, leaving 22 hours. The loop then starts over without waiting, and the
// label shows the new time in the same frame.
eng::Routine DailyTournamentPanel::DailyResetCountDown()
{
    countdownTarget = DailyLadder::NextReset(GetEngine().Clock().Now());
    while (true)
    {
        const double remaining = countdownTarget - GetEngine().Clock().Now();
        // Signed: a frame that lands past the reset (a long hitch, the background) still fires it.
        if (remaining < RESET_WINDOW)
        {
            ResetLadder();
            // The fired reset plus a day: a reset at 09:59:59.x must not aim at today's 10:00 again.
            // Days missed whole (a long stay in the background) fold into this one reset.
            do
            {
                countdownTarget = countdownTarget.AddSeconds(86400.0);
            } while (countdownTarget - GetEngine().Clock().Now() < RESET_WINDOW);
            continue;
        }
        // Written when the whole seconds shown change, not every frame.
        const long shown = remaining > 0.0 ? static_cast<long>(remaining) : 0L;
        // Comparing the label as well as the seconds makes a newly assigned timerText get its text
        // at once, even when the number has not changed.
        if (timerText != nullptr && (timerText != timerShownOn || shown != timerShown))
        {
            timerShownOn = timerText;
            timerShown = shown;
            timerText->SetText(TimeSpanText(remaining));
        }
        co_await eng::WaitFrame();
    }
}

} // namespace game
