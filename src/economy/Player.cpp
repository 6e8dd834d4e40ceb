/*
 * Starts, changes and restores the player's economy, passing changes on through events and direct
 * calls to the top panel. Initialize loads the level table and waits for the load event;
 * Instance_onGameStart then sets up a debug, saved or new profile, and each path ends in LoadGame.
 * While the game runs, boosts are timers drained by routines, which also end the multiplier. A
 * return from the background goes through CheckTimers, which works out the away gold before it
 * shortens the fire-rate timer, and a routine pays that gold after a short wait.
 */
#include "economy/Player.h"

#include "barracks/Barracks.h"
#include "barracks/SoldierStand.h"
#include "core/DataManager.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/PlayerSaveData.h"
#include "economy/AwayEarnings.h"
#include "economy/TopPanel.h"
#include "events/DailyLadder.h"
#include "events/SpecialEventManager.h"
#include "panels/UnitPanel.h"
#include "platform/Engine.h"
#include "services/PushNotificationManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace game
{

namespace
{
// The heads-up display, where the scene has one.
// The development keys' events, where the scene has the scheduler.
void RaiseEvent(void (SpecialEventManager::*raise)())
{
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        (events->*raise)();
    }
}

TopPanel* Hud()
{
    return GameManager::Get().topPanel;
}

std::string Number(float value)
{
    // %g writes at most six significant digits, so 32 bytes hold any float.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
} // namespace

// The two key sets are independent and overlap: L levels up in debug mode but clears the save
// under the development keys.
void Player::Update()
{
    if (GameManager::Get().debugMode)
    {
        HandleDebugKeys();
    }
    if (developmentKeys)
    {
        HandleDevelopmentKeys();
    }
}

void Player::HandleDebugKeys()
{
    const eng::Input& input = GetEngine().input;
    if (input.GetKeyDown(eng::Key::L))
    {
        LevelUpPlayer();
    }
    if (input.GetKeyDown(eng::Key::Keypad9))
    {
        PendingHooks::Call(hooks.startTrainingSoldiersAiming);
    }
    if (input.GetKeyDown(eng::Key::A))
    {
        GainGold();
    }
    if (input.GetKeyDown(eng::Key::B))
    {
        RaiseEvent(&SpecialEventManager::RaiseShootingEvent);
    }
    if (input.GetKeyDown(eng::Key::K))
    {
        GainAdTimeBoost();
    }
    for (auto [key, up] : {std::pair{eng::Key::UpArrow, true}, std::pair{eng::Key::DownArrow, false}})
    {
        if (input.GetKeyDown(key))
        {
            PendingHooks::Call(hooks.stepIncomeMultiplyer, up);
        }
    }
    for (auto [key, up] : {std::pair{eng::Key::PageUp, true}, std::pair{eng::Key::PageDown, false}})
    {
        if (input.GetKeyDown(key))
        {
            PendingHooks::Call(hooks.stepTimeMultiplyer, up);
        }
    }
}

void Player::HandleDevelopmentKeys()
{
    const eng::Input& input = GetEngine().input;
    if (input.GetKeyDown(eng::Key::L))
    {
        DataManager::Get().ClearPlayerSave();
    }
    if (input.GetKeyDown(eng::Key::Z))
    {
        RaiseEvent(&SpecialEventManager::RaiseShootingEvent);
    }
    if (input.GetKeyDown(eng::Key::X))
    {
        RaiseEvent(&SpecialEventManager::RaiseGiftEvent);
    }
    if (input.GetKeyDown(eng::Key::P))
    {
        LevelUpPlayer();
    }
    if (input.GetKeyDown(eng::Key::A))
    {
        GainGold();
    }
}

void Player::SetPlayerCurrency(float value)
{
    if (playerCurrency + value <= 0.0f)
    {
        return;
    }
    playerCurrency = value;
    onPlayerCurrencyChanged.Raise(value);
}

// Rows are found by position: the current level number is the index of the next row. In a table of
// 3 rows, level 2 has a next row at index 2, while level 3 has none. A table that was not loaded
// counts as having no next row.
bool Player::HasNextRow() const
{
    int level = playerCurrentStats.playerlevel;
    return basePlayerData && level >= 0 && static_cast<std::size_t>(level) < basePlayerData->playerDataArray.size();
}

// The value is the total gathered in the current level, not an amount to add; GainExp does the
// adding. It is measured against the current row, so that row must be set first.
void Player::SetPlayerCurrentExp(int value)
{
    playerCurrentExp = value;
    if (TopPanel* hud = Hud())
    {
        hud->UpdatePlayerLevelProgress(static_cast<float>(value), static_cast<float>(playerCurrentStats.exp));
    }
    if (value < playerCurrentStats.exp)
    {
        return;
    }
    if (!HasNextRow())
    {
        // The last row of the table: the bar stays full and the level stays.
        playerCurrentExp = playerCurrentStats.exp;
        return;
    }
    // Subtracted before LevelUpPlayer replaces the row: 130 against a row of 100 leaves 30 for the
    // next level. The remainder is not checked against the new row until the next call.
    playerCurrentExp = value - playerCurrentStats.exp;
    LevelUpPlayer();
}

// Unlike LevelUpPlayer, this raises no level-up event, so restoring a save is not announced as a
// level gained.
void Player::SetPlayerCurrentStats(const PlayerData& row)
{
    if (row.playerlevel <= playerCurrentStats.playerlevel)
    {
        Log("Logging: " + std::to_string(row.playerlevel));
        Log("err");
        return;
    }
    playerCurrentStats = row;
    if (TopPanel* hud = Hud())
    {
        hud->ShowLevelText(playerCurrentStats.playerlevel);
    }
}

// A lower value keeps the present tier but still applies that tier's effects again: passing 1 at
// tier 2 leaves 16 hours and a factor of 4.
void Player::SetPlayerVIP(int value)
{
    if (value > 0 && value > playerVIP)
    {
        playerVIP = value;
    }
    switch (playerVIP)
    {
    case 0:
        LogError("??? u are setting player vip to 0");
        break;
    case 1:
        maxAwayHour = 8;
        vipIncomeMultiplier = 2.0f;
        break;
    case 2:
        maxAwayHour = 16;
        vipIncomeMultiplier = 4.0f;
        break;
    case 3:
        maxAwayHour = 28;
        vipIncomeMultiplier = 8.0f;
        break;
    default:
        break;
    }
    // Refreshed after the switch, when the tier's multiplier is in place.
    if (TopPanel* hud = Hud())
    {
        hud->UpdateGPS();
        hud->ShowVIPBadge(playerVIP);
    }
}

void Player::LevelUpPlayer()
{
    if (!HasNextRow())
    {
        return; // no row after the last one: stay on it
    }
    // The row is replaced before the event is raised, so listeners already read the new level.
    // Gathered experience is left alone; SetPlayerCurrentExp carries it over.
    playerCurrentStats = basePlayerData->playerDataArray[static_cast<std::size_t>(playerCurrentStats.playerlevel)];
    onPlayerLevelUpEvent.Raise();
    if (TopPanel* hud = Hud())
    {
        hud->ShowLevelText(playerCurrentStats.playerlevel);
    }
}

void Player::GainAdTimeBoost()
{
    adBoostedTimeScaleMultiplyer = 2.0f;
    // Time adds up while the multiplier stays at 2: with 200 s left and a duration of 600 s, the
    // boost runs for 800 s.
    totalAdBoostTimeScaleTimer += GameManager::Get().adboostDuration;
    onAdBoostTimeScaleChange.Raise(2.0f);
    StartTimeScaleCountDown();
}

void Player::StartTimeScaleCountDown()
{
    // A running count-down reads the timer afresh every frame and picks up added time by itself. A
    // second one would drain the same timer twice as fast.
    if (!GetEngine().routines.IsRunning(adBoosterTimeScaleRoutine))
    {
        adBoosterTimeScaleRoutine = StartRoutine(AdBoosterTimeScaleCountDown());
    }
}

void Player::GainAdIncomeBoost()
{
    adBoostedIncomeMultiplyer = 2.0f;
    totalAdBoostIncomeTimer += GameManager::Get().adboostDuration;
    onAdBoostIncomeMultiplyerChange.Raise(2.0f);
    // As with the fire-rate boost, one routine at most drains this timer.
    if (!GetEngine().routines.IsRunning(adBoosterIncomeRoutine))
    {
        adBoosterIncomeRoutine = StartRoutine(AdBoosterIncomeCountDown());
    }
}

std::string Player::BoostTimerText(float seconds)
{
    // Fractions are dropped and negative time shows as zero: 3725.9 s gives 62:05.
    long whole = seconds > 0.0f ? static_cast<long>(seconds) : 0L;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

void Player::ShowBoostTimer(bool shown, const std::string& text)
{
    if (GameManager* gm = GameManager::TryGet(); gm != nullptr && gm->unitPanel != nullptr)
    {
        gm->unitPanel->ShowBoostTimer(shown, text);
    }
}

// The timer is shared with GainAdTimeBoost and CheckTimers, which may lengthen or shorten it
// between frames; the loop condition picks up either change.
eng::Routine Player::AdBoosterTimeScaleCountDown()
{
    ShowBoostTimer(true, BoostTimerText(totalAdBoostTimeScaleTimer));
    while (totalAdBoostTimeScaleTimer > 0.0f)
    {
        co_await eng::WaitFrame();
        totalAdBoostTimeScaleTimer -= GetEngine().time.deltaTime;
        ShowBoostTimer(true, BoostTimerText(totalAdBoostTimeScaleTimer));
    }
    ShowBoostTimer(false, std::string());
    Log("totalAdBoostTimeScaleTimer " + Number(totalAdBoostTimeScaleTimer));
    // The handle and multiplier are reset before the event, so a listener that grants a new boost
    // finds no count-down running and starts its own.
    adBoosterTimeScaleRoutine = {};
    adBoostedTimeScaleMultiplyer = 1.0f;
    onAdBoostTimeScaleChange.Raise(1.0f);
}

// Works like the fire-rate count-down, but shows no timer on the unit panel.
eng::Routine Player::AdBoosterIncomeCountDown()
{
    while (totalAdBoostIncomeTimer > 0.0f)
    {
        co_await eng::WaitFrame();
        totalAdBoostIncomeTimer -= GetEngine().time.deltaTime;
    }
    adBoosterIncomeRoutine = {};
    adBoostedIncomeMultiplyer = 1.0f;
    onAdBoostIncomeMultiplyerChange.Raise(1.0f);
}

void Player::CheckTimers(float secondsPassed)
{
    // A clock moved backwards is no time away, never negative time.
    float seconds = std::max(secondsPassed, 0.0f);
    float hours = static_cast<float>(maxAwayHour);
    // With a cap of 4 hours, 5 hours away gives 240 minutes and capped set; 2 hours gives 120
    // minutes.
    bool capped = seconds / 3600.0f >= hours;
    float minutes = capped ? hours * 60.0f : seconds / 60.0f;
    if (totalAdBoostIncomeTimer > 0.0f)
    {
        // This may go below zero; the count-down then leaves its loop and ends the boost.
        totalAdBoostIncomeTimer -= minutes * 60.0f;
    }
    // When the boost ran out while away the count-down ends it on the next frame and says so.
    bool boostOutlasted = totalAdBoostTimeScaleTimer - seconds > 0.0f;
    adBoostedTimeScaleMultiplyer = boostOutlasted ? 2.0f : 1.0f;
    AwayEarningsOnReturn(seconds, minutes, capped, boostOutlasted);
    if (totalAdBoostTimeScaleTimer > 0.0f)
    {
        // Reduced only after AwayEarningsOnReturn has read the timer.
        totalAdBoostTimeScaleTimer = std::max(totalAdBoostTimeScaleTimer - minutes * 60.0f, 0.0f);
    }
}

void Player::AwayEarningsOnReturn(float secondsAway, float minutes, bool capped, bool)
{
    const SoldierStand& stand = SoldierStand::Get();
    // Both rates are needed because the boost can end partway through an absence, leaving some
    // minutes at factor 2 and the rest at factor 1.
    const float withoutBoost = stand.TrainingIncomeRate(1.0f);
    const float withBoost = stand.TrainingIncomeRate(2.0f);
    // The boost timer still holds what was left at departure: the rule decides which minutes
    // were boosted.
    const AwayEarnings away =
        AwayEarnings::Compute(secondsAway, maxAwayHour, totalAdBoostTimeScaleTimer, withoutBoost, withBoost);
    GiftAwayGold(secondsAway, away.gold, capped);
    SpawnAwayGiftBoxes(minutes);
}

void Player::SpawnAwayGiftBoxes(float minutes)
{
    Barracks& barracks = Barracks::Get();
    if (!Barracks::IsNormalBoardState())
    {
        return;
    }
    const float period = GameManager::Get().specialEventTimeInterval.y;
    // Guards the division below.
    if (period <= 0.0f)
    {
        return;
    }
    // Only whole periods count: 90 minutes with a period of 600 s gives 5400 / 600 = 9 boxes, and
    // 95 minutes still gives 9.
    const auto boxes = static_cast<int>(std::floor(minutes * 60.0f / period));
    for (int k = 0; k < boxes; ++k)
    {
        // Asked again for each box; once no cell is empty, the remaining boxes are dropped.
        Tiles* tile = barracks.GetEmptyTile();
        if (tile == nullptr)
        {
            break;
        }
        barracks.SpawnGiftBox(tile);
    }
}

void Player::GiftAwayGold(float secondsAway, float gold, bool capped)
{
    StartRoutine(GiftAwayGoldRoutine(secondsAway, gold, capped));
}

eng::Routine Player::GiftAwayGoldRoutine(float secondsAway, float gold, bool capped)
{
    // After more than two minutes the loading screen is requested for 1.5 s and the payment
    // follows at 1 s. A shorter absence waits only about a frame.
    if (secondsAway > 120.0f)
    {
        GameManager::Get().ShowLoadingScreen(nullptr, 1.5f);
        co_await eng::WaitSeconds(1.0f);
    }
    else
    {
        co_await eng::WaitSeconds(GetEngine().time.deltaTime);
    }
    // During a tutorial the gold goes straight to the balance, whatever the amount or time away,
    // so no panel opens over it.
    if (Barracks::ThereIsTutorialRunning())
    {
        SetPlayerCurrency(playerCurrency + gold);
    }
    else if (gold < 1.0f)
    {
        // nothing to pay
    }
    else if (secondsAway > 60.0f)
    {
        GameManager::Get().ShowAwayGold(gold, capped, secondsAway); // pays when its panel shows
        // Leaves before AwayTimePaid, because the gold is not paid until the panel shows.
        co_return;
    }
    else
    {
        SetPlayerCurrency(playerCurrency + gold);
    }
    // Reached when the gold went straight to the balance, and also when there was too little to
    // pay.
    DataManager::Get().AwayTimePaid();
}

void Player::Initialize()
{
    // If loading fails the table stays empty; LevelUpPlayer then does nothing and FinishNewProfile
    // skips choosing a row.
    if (auto table = DataManager::Get().LoadPlayerBaseData())
    {
        basePlayerData = std::move(*table);
    }
    loadEssentialHandler = GameManager::Get().loadEssentialEvent.Subscribe(
        [this]
        {
            // A player from a scene being torn down must not answer.
            if (OwnsInstance())
            {
                Instance_onGameStart();
            }
        });
}

void Player::Instance_onGameStart()
{
    GameManager& gm = GameManager::Get();
    const DataManager& data = DataManager::Get();
    // Debug mode is tested first, so an existing save is not restored there.
    if (gm.debugMode)
    {
        SetPlayerCurrency(1e10f);
        FinishNewProfile(5);
    }
    else if (data.currentSaveData)
    {
        RestoreFromSave(*data.currentSaveData);
    }
    else
    {
        intersitialAdsWatchCount = 0;
        firstEverTournament = true;
        SetPlayerCurrency(gm.playerStartingCurrency);
        FinishNewProfile(0);
    }
}

void Player::RestoreFromSave(const PlayerSaveData& save)
{
    eng::DateTime now = GetEngine().Clock().Now();
    // A time that does not read is the earliest date: every cap is reached, no day is today.
    eng::DateTime saved = eng::DateTime::ParseInvariant(save.lastActiveTime).value_or(eng::DateTime::MinValue());
    double elapsed = std::max(now - saved, 0.0); // a clock moved backwards is no time away
    SetPlayerCurrency(save.playerCurrency);
    // The row comes before the experience, which is compared with that row's requirement.
    SetPlayerCurrentStats(save.playerCurrentStats);
    // The rank belongs to one ladder day and starts again at 0 when the save is from another.
    maxRankCleared = DailyLadder::SameLadderDay(saved, now) ? save.maxRankCleared : 0;
    SetPlayerCurrentExp(save.playerCurrentExp);
    SetPlayerVIP(save.playerVIPLevel);
    firstEverTournament = save.firstEverTournament;
    intersitialAdsWatchCount = save.intersitialAdsWatchCount;
    enviromentInUse = save.enviromentInUse;
    // Follows SetPlayerVIP, since the delay is taken from the tier's away cap.
    ScheduleAwayTimeNotification();
    RestoreBoost(save.adBoostTimeScaleTimer, elapsed);
    GameManager::Get().LoadGame();
}

void Player::RestoreBoost(float savedTimer, double elapsedSeconds)
{
    if (savedTimer <= 0.0f)
    {
        return;
    }
    if (elapsedSeconds < static_cast<double>(savedTimer))
    {
        // With 300 s saved and 120 s elapsed, 180 s of boost remain. The subtraction is done in
        // double because elapsed time can be very long.
        totalAdBoostTimeScaleTimer += static_cast<float>(static_cast<double>(savedTimer) - elapsedSeconds);
        adBoostedTimeScaleMultiplyer = 2.0f;
        onAdBoostTimeScaleChange.Raise(2.0f);
        StartTimeScaleCountDown();
    }
    else
    {
        // The boost ran out during the absence; listeners are sent the current multiplier and no
        // count-down starts.
        onAdBoostTimeScaleChange.Raise(adBoostedTimeScaleMultiplyer);
    }
}

void Player::ScheduleAwayTimeNotification()
{
    PushNotificationManager::Get().ScheduleAwayTime(static_cast<float>(maxAwayHour) * 3600.0f);
}

void Player::FinishNewProfile(int row)
{
    if (basePlayerData && !basePlayerData->playerDataArray.empty())
    {
        std::size_t last = basePlayerData->playerDataArray.size() - 1;
        // The row is an index, held to the table's end: 5 in a table of 3 rows picks index 2.
        SetPlayerCurrentStats(basePlayerData->playerDataArray[std::min(static_cast<std::size_t>(row), last)]);
    }
    ScheduleAwayTimeNotification();
    // Comes after the row is chosen, so the progress bar is drawn against that row's requirement.
    SetPlayerCurrentExp(0);
    GameManager::Get().LoadGame();
}

} // namespace game
