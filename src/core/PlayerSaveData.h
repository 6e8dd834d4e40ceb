#pragma once
// The save record. Its JSON text has exactly these keys, in this order, with these types; the
// file holds one such object and nothing else.

#include "core/DataTables.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace game
{

struct FreeBoxData
{
    int index = 0;    // tile index
    int boxLevel = 0; // soldier level the box holds
    bool operator==(const FreeBoxData&) const = default;
};

struct TutorialData
{
    static constexpr int STEP_COUNT = 14;
    bool deleteTuteShown = false;
    bool isTutorialOn = true;
    bool galleryTute = false;
    bool tournamentTute = false;
    std::array<bool, STEP_COUNT> steps{};
    bool operator==(const TutorialData&) const = default;
};

struct PlayerSaveData
{
    float playerCurrency = 0.0f;
    int playerCurrentExp = 0;
    PlayerData playerCurrentStats;
    float incomeMultiplyer = 0.0f;
    int newSoldierIndex = 0;
    std::vector<int> soldierTileIndexList;
    std::vector<int> giftTileIndexList;
    std::vector<FreeBoxData> freeBoxTileIndexList;
    std::vector<int> soldierLevelList;
    std::vector<int> soldierTrainingIndex;
    std::vector<int> soldierTrainingSpot;
    std::vector<int> soldierPurchaseCountList;
    std::vector<int> targetIndexSpawnedList;
    std::vector<int> topCodexAvailableList;
    std::vector<int> topCodexUnlockedList;
    std::string lastActiveTime; // local time, "MM/dd/yyyy HH:mm:ss"
    float adBoostIncomeTimer = 0.0f; // never written: always 0
    float adBoostTimeScaleTimer = 0.0f;
    std::vector<int> discountedSoldierList;
    float tournamentTimer = 0.0f;
    int playerVIPLevel = 0;
    int maxRankCleared = 0;
    bool firstEverLaunch = true;
    bool firstEverTournament = true;
    TutorialData tutorialData;
    bool bgmMuted = false;
    bool sfxMuted = false;
    int enviromentInUse = 0;
    int intersitialAdsWatchCount = 0;

    bool operator==(const PlayerSaveData&) const = default;
};

// The file's text of a record, and back. A key that is missing (a save written before the field
// existed) takes its value from `defaults` and is named in `defaulted`, once for all the entries
// of a list that miss it; keys the record does not know are ignored, so a file written by a later
// version with an added field still loads. A value of the wrong type, or text that is no JSON
// object, is refused with `error` naming the key and the fault: ints must be integers in 32-bit
// range (3.0 is the integer 3, 3.5 is refused), floats numbers within the float range, `steps`
// exactly 14 booleans.
std::string SerializePlayerSaveData(const PlayerSaveData& data);
std::optional<PlayerSaveData> ParsePlayerSaveData(const std::string& text, std::string* error,
                                                 const PlayerSaveData& defaults = PlayerSaveData{},
                                                 std::vector<std::string>* defaulted = nullptr);

// The most fire-rate boost a save holds: a month of it, 8,640 advertisements.
constexpr double MAX_SAVED_BOOST_SECONDS = 30.0 * 86400.0;

// What the designer tables allow a save to hold; 0 for a table that is not known.
struct SaveLimits
{
    int playerLevels = 0; // rows of the player level table
};

// Checks every number of a parsed record against what play can reach: indices within the grid and
// the tables, counts and experience never negative, gold, multipliers and timers finite and within
// their bounds. False with `error` naming the first field outside its range and how many more are.
bool CheckPlayerSaveData(const PlayerSaveData& data, const SaveLimits& limits, std::string* error);

} // namespace game
