#pragma once
// The save record. Its JSON text has exactly the keys its field lists name (the `Fields` functions
// below), in their order, with the types of the members; the file holds one such object and nothing
// else.

#include "core/Const.h"
#include "core/DataTables.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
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
    std::string lastActiveTime;      // local time, "MM/dd/yyyy HH:mm:ss"
    float adBoostIncomeTimer = 0.0f; // always 0: the income boost is not carried over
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

// The most fire-rate boost a save holds: a month of it, 8,640 advertisements.
constexpr double MAX_SAVED_BOOST_SECONDS = 30.0 * 86400.0;

// How CheckPlayerSaveData judges a field once it is read: a number within [low, high]; a list with
// at most `maxEntries` entries, each within [low, high] when bounded. A field with no rule is not
// checked.
struct SaveRule
{
    bool bounded = false;
    double low = 0.0;
    double high = 0.0;
    bool highIsPlayerLevels = false; // high is the rows of the player level table (any, when unknown)
    std::size_t maxEntries = SIZE_MAX;
};

namespace save
{
// Bounds of what play can reach, far enough out that no player meets them.
constexpr double MAX_INCOME_MULTIPLIER = 1000.0; // 1 in play; the development keys step it
constexpr double MAX_TOURNAMENT_WAIT = 86400.0;  // the ladder resets every day
constexpr double TIMER_OVERSHOOT = 60.0;         // a count-down stops a frame past zero, never further
constexpr int MAX_EXPERIENCE = 1000000000;       // far above any table, far from overflowing
constexpr int MAX_PURCHASES = 10000;             // the price is past the float range after ~1,400
constexpr int MAX_COUNT = 1000000000;            // ranks, advertisements watched
constexpr int MAX_VIP_LEVEL = 3;                 // the tiers the game knows
constexpr int ENVIRONMENTS = 3;
constexpr std::size_t MAX_LIST = 256; // a list of levels: 30 distinct ones in play
constexpr int LEVELS = Const::MAX_SOLDIER_LEVEL;
constexpr auto GRID = static_cast<std::size_t>(Const::MAX_TILES);

constexpr SaveRule Within(double low, double high)
{
    return {true, low, high};
}

// From zero to the last row of the player level table.
constexpr SaveRule UpToPlayerLevels()
{
    return {true, 0.0, INT32_MAX, true};
}

constexpr SaveRule Entries(std::size_t most)
{
    SaveRule rule;
    rule.maxEntries = most;
    return rule;
}

constexpr SaveRule Entries(std::size_t most, double low, double high)
{
    SaveRule rule = Within(low, high);
    rule.maxEntries = most;
    return rule;
}

// A record type R, const or not.
template <typename R, typename Record>
concept RecordOf = std::same_as<std::remove_const_t<R>, Record>;
} // namespace save

// The fields of each record, listed once: `visit(key, member, rule)` for each in the order of the
// file. The reader, the writer and the range check all walk these lists, so a field is read,
// written and checked alike or not at all. A nested record or a list of records is walked through
// its own list.
template <save::RecordOf<PlayerData> R, typename V> void Fields(R& r, V& visit)
{
    // Level 0 (a record's default) heals into level 1 on load; a level beyond the table does not.
    visit("playerlevel", r.playerlevel, save::UpToPlayerLevels());
    visit("exp", r.exp, save::Within(0, save::MAX_EXPERIENCE));
}

template <save::RecordOf<FreeBoxData> R, typename V> void Fields(R& r, V& visit)
{
    visit("index", r.index, SaveRule{}); // a cell outside the grid is skipped by the barracks
    // The box opens into a soldier of its level: the level must have one.
    visit("boxLevel", r.boxLevel, save::Within(0, save::LEVELS - 1));
}

template <save::RecordOf<TutorialData> R, typename V> void Fields(R& r, V& visit)
{
    visit("deleteTuteShown", r.deleteTuteShown, SaveRule{});
    visit("isTutorialOn", r.isTutorialOn, SaveRule{});
    visit("galleryTute", r.galleryTute, SaveRule{});
    visit("tournamentTute", r.tournamentTute, SaveRule{});
    visit("steps", r.steps, SaveRule{});
}

template <save::RecordOf<PlayerSaveData> R, typename V> void Fields(R& r, V& visit)
{
    using namespace save;
    visit("playerCurrency", r.playerCurrency, Within(0.0, std::numeric_limits<float>::max()));
    visit("playerCurrentExp", r.playerCurrentExp, Within(0, MAX_EXPERIENCE));
    visit("playerCurrentStats", r.playerCurrentStats, SaveRule{});
    visit("incomeMultiplyer", r.incomeMultiplyer, Within(0.0, MAX_INCOME_MULTIPLIER));
    visit("newSoldierIndex", r.newSoldierIndex, Within(0, LEVELS));
    // The grid holds at most MAX_TILES items. A cell or level outside the grid or the soldier table
    // is skipped by the barracks with a line of its own, and the rest of the grid loads.
    visit("soldierTileIndexList", r.soldierTileIndexList, Entries(GRID));
    visit("giftTileIndexList", r.giftTileIndexList, Entries(GRID));
    visit("freeBoxTileIndexList", r.freeBoxTileIndexList, Entries(GRID));
    visit("soldierLevelList", r.soldierLevelList, Entries(GRID));
    visit("soldierTrainingIndex", r.soldierTrainingIndex, Entries(GRID));
    visit("soldierTrainingSpot", r.soldierTrainingSpot, Entries(GRID));
    visit("soldierPurchaseCountList", r.soldierPurchaseCountList, Entries(LEVELS, 0, MAX_PURCHASES));
    // A target the game has no template for is kept unspawned, so a later version's targets survive.
    visit("targetIndexSpawnedList", r.targetIndexSpawnedList, Entries(MAX_LIST, 0, INT32_MAX));
    visit("topCodexAvailableList", r.topCodexAvailableList, Entries(MAX_LIST, 0, LEVELS));
    visit("topCodexUnlockedList", r.topCodexUnlockedList, Entries(MAX_LIST, 0, LEVELS));
    visit("lastActiveTime", r.lastActiveTime, SaveRule{});
    visit("adBoostIncomeTimer", r.adBoostIncomeTimer, Within(-TIMER_OVERSHOOT, MAX_SAVED_BOOST_SECONDS));
    visit("adBoostTimeScaleTimer", r.adBoostTimeScaleTimer, Within(-TIMER_OVERSHOOT, MAX_SAVED_BOOST_SECONDS));
    visit("discountedSoldierList", r.discountedSoldierList, Entries(MAX_LIST, 0, LEVELS - 1));
    visit("tournamentTimer", r.tournamentTimer, Within(-TIMER_OVERSHOOT, MAX_TOURNAMENT_WAIT));
    visit("playerVIPLevel", r.playerVIPLevel, Within(0, MAX_VIP_LEVEL));
    visit("maxRankCleared", r.maxRankCleared, Within(0, MAX_COUNT));
    visit("firstEverLaunch", r.firstEverLaunch, SaveRule{});
    visit("firstEverTournament", r.firstEverTournament, SaveRule{});
    visit("tutorialData", r.tutorialData, SaveRule{});
    visit("bgmMuted", r.bgmMuted, SaveRule{});
    visit("sfxMuted", r.sfxMuted, SaveRule{});
    visit("enviromentInUse", r.enviromentInUse, Within(0, ENVIRONMENTS - 1));
    visit("intersitialAdsWatchCount", r.intersitialAdsWatchCount, Within(0, MAX_COUNT));
}

// The file's text of a record, and back. A key that is missing (a save written before the field
// existed) takes its value from `defaults` and is named in `defaulted`, once for all the entries
// of a list that miss it; keys the record does not know are ignored, so a file written by a later
// version with an added field still loads. A value of the wrong type, or text that is no JSON
// object, is refused with `error` naming the key and the fault: ints must be integers in 32-bit
// range (3.0 is the integer 3, 3.5 is refused), floats numbers within the float range, `steps`
// booleans. A `steps` list of another length than 14 is padded with false or cut, and named with
// what was done in `mended`.
std::string SerializePlayerSaveData(const PlayerSaveData& data);
std::optional<PlayerSaveData> ParsePlayerSaveData(const std::string& text, std::string* error,
                                                  const PlayerSaveData& defaults = PlayerSaveData{},
                                                  std::vector<std::string>* defaulted = nullptr,
                                                  std::vector<std::string>* mended = nullptr);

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
