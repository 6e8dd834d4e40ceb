#pragma once
// The designer tables that drive the economy, as plain records. The JSON text of each record has
// one key per field, in declaration order.

#include "platform/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace game
{

// One row of the player level table: row k describes level k + 1.
struct PlayerData
{
    int playerlevel = 0;
    int exp = 0; // experience that completes this level
    bool operator==(const PlayerData&) const = default;
};

struct PlayerDataPack
{
    std::vector<PlayerData> playerDataArray;
};

struct SoldierBaseData
{
    int soldierLvl = 0;
    float basePrice = 0.0f; // price of the first purchase of this level
};

struct SoldierDataPack
{
    std::vector<SoldierBaseData> soldierBaseDataArray;
};

struct SoldierIncomeData
{
    float income = 0.0f;   // gold per payout
    float interval = 0.0f; // seconds between payouts
};

struct SoldierIncomeDataPack
{
    std::vector<SoldierIncomeData> soldierIncomeDataArray;
};

// The designer data object: income table, prize base per player level, colour per soldier level.
struct GameData
{
    SoldierIncomeDataPack soldierIncomeData;
    std::vector<int> prizeData;
    std::vector<eng::Color> soldierColor;
};

// Parsing. Each returns none and sets `error` (naming what is wrong) when the text is not the
// record: not JSON, a key missing, or a value of the wrong type.
std::optional<PlayerDataPack> ParsePlayerDataPack(const std::string& text, std::string* error);
std::optional<SoldierDataPack> ParseSoldierDataPack(const std::string& text, std::string* error);
std::optional<GameData> ParseGameData(const std::string& text, std::string* error);

struct GameManagerValues;

// The rules a parsed table must keep for the game to run on it: enough rows for every level the
// game has, each number within what the game can use. False with `error` naming the row and the
// rule broken, for example "soldierBaseDataArray has 5 rows; the game needs at least 30".
bool CheckPlayerDataPack(const PlayerDataPack& pack, std::string* error);
bool CheckSoldierDataPack(const SoldierDataPack& pack, std::string* error);
bool CheckGameData(const GameData& data, std::string* error);
bool CheckGameManagerValues(const GameManagerValues& values, std::string* error);

} // namespace game
