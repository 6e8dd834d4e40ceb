#pragma once
// The player's economy: gold, experience and level row, the advertisement boosts and their
// count-downs, the income factors other parts set, the VIP tier with its effects, and a few
// progress flags. Restores itself from the save when the save has been read and raises events
// when gold, level or boosts change.

#include "core/DataTables.h"
#include "core/Manager.h"
#include "economy/PendingHooks.h"
#include "platform/Event.h"
#include "platform/Routine.h"

#include <optional>
#include <string>

namespace game
{

struct PlayerSaveData;

class Player : public Manager<Player>
{
public:
    Player() { ReceiveUpdates(); }

    eng::Event<> onPlayerLevelUpEvent;
    eng::Event<float> onPlayerCurrencyChanged;         // the new balance
    eng::Event<float> onAdBoostIncomeMultiplyerChange; // the new income-boost multiplier
    eng::Event<float> onAdBoostTimeScaleChange;        // the new fire-rate-boost multiplier
    float adBoostedIncomeMultiplyer = 1.0f;            // 2 while the income boost runs
    float adBoostedTimeScaleMultiplyer = 1.0f;         // 2 while the fire-rate boost runs
    float totalAdBoostIncomeTimer = 0.0f;              // seconds of income boost left
    float totalAdBoostTimeScaleTimer = 0.0f;           // seconds of fire-rate boost left
    float soldierStandIncomeBonus = 1.0f;              // 1.1 while the range is full (shooting stand)
    float targetSpawnedIncomeBonus = 1.0f;             // +0.1 per unlocked target unlocker
    float vipIncomeMultiplier = 1.0f;                  // set by the VIP tier
    int playerVIP = 0;                                 // VIP tier, 0 to 3
    int maxAwayHour = 4;                               // cap of away earnings, hours; set by the VIP tier
    int maxRankCleared = 0;                            // highest tournament rank cleared today
    bool firstEverLaunch = true;                       // false once the app has quit
    bool firstEverTournament = true;                   // cleared after the first tournament reward
    int enviromentInUse = 0;                           // range environment in use
    int intersitialAdsWatchCount = 0;
    int playerCurrentExp = 0;                     // experience gathered in the current level
    PlayerData playerCurrentStats;                // current level row: level and the exp completing it
    std::optional<PlayerDataPack> basePlayerData; // the player level table
    float playerCurrency = 0.0f;                  // gold balance
    eng::RoutineHandle adBoosterIncomeRoutine;    // the running count-downs, or none
    eng::RoutineHandle adBoosterTimeScaleRoutine;

    // Calls into parts of the game built later (top panel, unit panel, barracks, ...).
    PendingHooks hooks;
    // The desktop development keys outside debug mode (level up, gold, events, deleting the
    // save). Off unless asked for, so that a player's key press never deletes the save.
    bool developmentKeys = false;

    float PlayerCurrency() const { return playerCurrency; }
    // Ignored when the old balance plus the new one is 0 or less; else stored and announced.
    void SetPlayerCurrency(float value);
    int PlayerCurrentExp() const { return playerCurrentExp; }
    // Stores the experience and levels up once when it completes the row.
    void SetPlayerCurrentExp(int value);
    int IntersitialAdsWatchCount() const { return intersitialAdsWatchCount; }
    void SetIntersitialAdsWatchCount(int value) { intersitialAdsWatchCount = value; }
    const PlayerData& PlayerCurrentStats() const { return playerCurrentStats; }
    // Accepted only for a higher level.
    void SetPlayerCurrentStats(const PlayerData& row);
    int PlayerVIP() const { return playerVIP; }
    // The tier only rises; its effects are applied each time.
    void SetPlayerVIP(int value);

    // Advances to the next level row; on the last row of the table the player stays there.
    void LevelUpPlayer();
    void GainExp(int amount) { SetPlayerCurrentExp(playerCurrentExp + amount); }
    void GainGold() { SetPlayerCurrency(playerCurrency + 100000000.0f); }
    void LossGold() { SetPlayerCurrency(playerCurrency - 10000.0f); }
    // Starts the boost or adds another advertisement's length to the running one.
    void GainAdTimeBoost();
    void GainAdIncomeBoost();
    // Applies `secondsPassed` spent in the background to the boost timers and the away gold.
    void CheckTimers(float secondsPassed);
    // Hands over away earnings: straight to the balance, or through the away panel after an
    // absence of more than a minute.
    void GiftAwayGold(float secondsAway, float gold, bool capped);
    // Called by GameManager in its fixed start-up order.
    void Initialize();
    // Restores the profile from the save read at start (or starts a new one) once it is read.
    void Instance_onGameStart();

    // The boost timer text: minutes and seconds, "mm:ss" (minutes keep counting past an hour).
    static std::string BoostTimerText(float seconds);
    // The unit panel's count-down under the boost button, shown with its text or hidden.
    static void ShowBoostTimer(bool shown, const std::string& text);

protected:
    void Update() override;

private:
    void HandleDebugKeys();
    void HandleDevelopmentKeys();
    bool HasNextRow() const;
    void RestoreFromSave(const PlayerSaveData& save);
    void RestoreBoost(float savedTimer, double elapsedSeconds);
    void FinishNewProfile(int row);
    // The away-earnings notification, due when the away cap is reached.
    void ScheduleAwayTimeNotification();
    void StartTimeScaleCountDown();
    eng::Routine AdBoosterTimeScaleCountDown();
    eng::Routine AdBoosterIncomeCountDown();
    // The away gold and gift boxes of a return from the background: seconds away, capped minutes,
    // whether the cap was reached and whether the fire-rate boost outlasted the absence.
    void AwayEarningsOnReturn(float secondsAway, float minutes, bool capped, bool boostOutlasted);
    // Up to one gift box per gift-box period of the absence, while empty cells last.
    void SpawnAwayGiftBoxes(float minutes);
    eng::Routine GiftAwayGoldRoutine(float secondsAway, float gold, bool capped);

    eng::Subscription loadEssentialHandler;
};

} // namespace game
