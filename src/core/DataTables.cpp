/*
 * Turns the JSON text of the designer tables into plain records, then judges those records in a
 * separate pass. The Parse functions look only at shape: keys present, values of the right type.
 * The Check functions look at meaning: how many rows there are and the range of each number they
 * test. Both work front to back and stop at the first fault, so the error text describes one
 * problem. A Check expects a record that has been parsed already, and CheckGameManagerValues
 * judges one whose parser lives with the designer values.
 */
#include "core/DataTables.h"

#include "core/Const.h"
#include "core/DesignerValues.h"
#include "core/JsonFields.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace game
{

namespace
{
using eng::Json;
using json::Field;
using json::ParseObject;

// The result points into obj, so the parsed document must stay alive while it is used. A missing
// key and a value of another type give different messages: where "GameData" with key "prizeData"
// gives "GameData.prizeData is missing" or "GameData.prizeData is not an array".
const Json* Array(const Json& obj, const char* key, std::string* error, const std::string& where)
{
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_array())
    {
        json::Fail(error, where + "." + key + (it == obj.end() ? " is missing" : " is not an array"));
        return nullptr;
    }
    return &*it;
}

// Names one element for messages: "prizeData" and 3 give "prizeData[3]", counted from zero like
// the JSON array.
std::string At(const char* array, std::size_t i)
{
    return std::string(array) + "[" + std::to_string(i) + "]";
}

// The object test comes first, so Field is only asked for keys of an object. The && chain ends at
// the first field that fails.
bool ParseRow(const Json& row, PlayerData& out, std::string* error, const std::string& where)
{
    return row.is_object() && Field(row, "playerlevel", out.playerlevel, error, where) &&
           Field(row, "exp", out.exp, error, where);
}
} // namespace

std::optional<PlayerDataPack> ParsePlayerDataPack(const std::string& text, std::string* error)
{
    auto j = ParseObject(text, error);
    // Array is called only when the text parsed, so a parser's message is not replaced by a later
    // one. The rows belong to j, which has to live until the loop is done.
    const Json* rows = j ? Array(*j, "playerDataArray", error, "PlayerDataPack") : nullptr;
    if (rows == nullptr)
    {
        return std::nullopt;
    }
    PlayerDataPack pack;
    for (std::size_t i = 0; i < rows->size(); ++i)
    {
        PlayerData row;
        if (!ParseRow((*rows)[i], row, error, At("playerDataArray", i)))
        {
            return std::nullopt;
        }
        pack.playerDataArray.push_back(row);
    }
    return pack;
}

std::optional<SoldierDataPack> ParseSoldierDataPack(const std::string& text, std::string* error)
{
    auto j = ParseObject(text, error);
    // Same order as for the player table: the null test below covers both unreadable text and a
    // missing array.
    const Json* rows = j ? Array(*j, "soldierBaseDataArray", error, "SoldierDataPack") : nullptr;
    if (rows == nullptr)
    {
        return std::nullopt;
    }
    SoldierDataPack pack;
    for (std::size_t i = 0; i < rows->size(); ++i)
    {
        const Json& r = (*rows)[i];
        SoldierBaseData row;
        std::string where = At("soldierBaseDataArray", i);
        if (!r.is_object() || !Field(r, "soldierLvl", row.soldierLvl, error, where) ||
            !Field(r, "basePrice", row.basePrice, error, where))
        {
            return std::nullopt;
        }
        pack.soldierBaseDataArray.push_back(row);
    }
    return pack;
}

// Finds all three arrays before reading a row. The records are copied out of the document, so
// nothing in the result refers to j after the return.
std::optional<GameData> ParseGameData(const std::string& text, std::string* error)
{
    auto j = ParseObject(text, error);
    if (!j)
    {
        return std::nullopt;
    }
    // The income rows sit one object deeper than the other two arrays, so this level must be
    // proved an object before Array searches it.
    auto income = j->find("soldierIncomeData");
    if (income == j->end() || !income->is_object())
    {
        if (error != nullptr)
        {
            *error = "GameData.soldierIncomeData is missing or not an object";
        }
        return std::nullopt;
    }
    const Json* incomeRows = Array(*income, "soldierIncomeDataArray", error, "GameData.soldierIncomeData");
    const Json* prizes = incomeRows != nullptr ? Array(*j, "prizeData", error, "GameData") : nullptr;
    // Each lookup runs only if the one before succeeded. A non-null colors therefore proves
    // incomeRows and prizes non-null too, and the single test below is enough for all three.
    const Json* colors = prizes != nullptr ? Array(*j, "soldierColor", error, "GameData") : nullptr;
    if (colors == nullptr)
    {
        return std::nullopt;
    }
    GameData data;
    for (std::size_t i = 0; i < incomeRows->size(); ++i)
    {
        const Json& r = (*incomeRows)[i];
        SoldierIncomeData row;
        std::string where = At("soldierIncomeDataArray", i);
        if (!r.is_object() || !Field(r, "income", row.income, error, where) ||
            !Field(r, "interval", row.interval, error, where))
        {
            return std::nullopt;
        }
        data.soldierIncomeData.soldierIncomeDataArray.push_back(row);
    }
    for (std::size_t i = 0; i < prizes->size(); ++i)
    {
        // The type is tested before get, so a value such as 5.0 or "5" is refused instead of being
        // converted. A plain 5 passes.
        if (!(*prizes)[i].is_number_integer())
        {
            if (error != nullptr)
            {
                *error = "GameData." + At("prizeData", i) + " is not an integer";
            }
            return std::nullopt;
        }
        data.prizeData.push_back((*prizes)[i].get<int>());
    }
    for (std::size_t i = 0; i < colors->size(); ++i)
    {
        const Json& c = (*colors)[i];
        eng::Color color;
        std::string where = "GameData." + At("soldierColor", i);
        // All four channels are required, alpha included; their range is left to CheckGameData.
        if (!c.is_object() || !Field(c, "r", color.r, error, where) || !Field(c, "g", color.g, error, where) ||
            !Field(c, "b", color.b, error, where) || !Field(c, "a", color.a, error, where))
        {
            return std::nullopt;
        }
        data.soldierColor.push_back(color);
    }
    return data;
}

namespace
{
constexpr auto SOLDIER_LEVELS = static_cast<std::size_t>(Const::MAX_SOLDIER_LEVEL);
constexpr int MAX_LEVEL_EXPERIENCE = 1000000000; // a save refuses more
// 24 * 60 * 60 seconds, the upper limit for the durations and intervals checked below.
constexpr double DAY_SECONDS = 86400.0;

// Six significant digits at most, for messages only: 86400 prints as "86400", 1000000000 as
// "1e+09".
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A minimum, not an exact count: surplus rows are accepted here, but the callers' loops still
// check their values.
bool Rows(const char* table, std::size_t rows, std::size_t needed, const char* why, std::string* error)
{
    if (rows >= needed)
    {
        return true;
    }
    return json::Fail(error, std::string(table) + " has " + std::to_string(rows) + " rows; the game needs at least " +
                                 std::to_string(needed) + " (" + why + ")");
}

// A finite value within [low, high] (above low when `aboveLow`).
bool InRange(const std::string& field, double value, double low, double high, bool aboveLow, std::string* error)
{
    // NaN and the infinities are refused whatever the bounds. The upper bound is inclusive; the
    // lower one depends on aboveLow. With low 0, a value of 0 passes when aboveLow is false and
    // fails when it is true.
    if (std::isfinite(value) && (aboveLow ? value > low : value >= low) && value <= high)
    {
        return true;
    }
    return json::Fail(error, field + " is " + Number(value) + "; it must be a number " +
                                 (aboveLow ? "above " : "from ") + Number(low) + (aboveLow ? " up to " : " to ") +
                                 Number(high));
}
} // namespace

bool CheckPlayerDataPack(const PlayerDataPack& pack, std::string* error)
{
    if (!Rows("playerDataArray", pack.playerDataArray.size(), 1, "one per player level", error))
    {
        return false;
    }
    for (std::size_t k = 0; k < pack.playerDataArray.size(); ++k)
    {
        const PlayerData& row = pack.playerDataArray[k];
        const std::string at = At("playerDataArray", k);
        // A level-up moves to the row of the level's number, so the rows must count up from 1.
        if (row.playerlevel != static_cast<int>(k) + 1)
        {
            // Row 2 holding level 5 is reported as "playerDataArray[2].playerlevel is 5; row 2
            // must be level 3".
            return json::Fail(error, at + ".playerlevel is " + std::to_string(row.playerlevel) + "; row " +
                                         std::to_string(k) + " must be level " + std::to_string(k + 1));
        }
        // The lower bound is inclusive, so 1 passes and 0 fails: no level can be completed with no
        // experience.
        if (!InRange(at + ".exp", row.exp, 1, MAX_LEVEL_EXPERIENCE, false, error))
        {
            return false;
        }
    }
    return true;
}

bool CheckSoldierDataPack(const SoldierDataPack& pack, std::string* error)
{
    if (!Rows("soldierBaseDataArray", pack.soldierBaseDataArray.size(), SOLDIER_LEVELS, "one per soldier level", error))
    {
        return false;
    }
    for (std::size_t j = 0; j < pack.soldierBaseDataArray.size(); ++j)
    {
        // The upper bound is the largest float, so for this float field the working rule is a
        // finite price above zero.
        if (!InRange(At("soldierBaseDataArray", j) + ".basePrice", pack.soldierBaseDataArray[j].basePrice, 0.0,
                     std::numeric_limits<float>::max(), true, error))
        {
            return false;
        }
    }
    return true;
}

bool CheckGameData(const GameData& data, std::string* error)
{
    const auto& income = data.soldierIncomeData.soldierIncomeDataArray;
    if (!Rows("soldierIncomeData.soldierIncomeDataArray", income.size(), SOLDIER_LEVELS, "one per soldier level",
              error) ||
        !Rows("prizeData", data.prizeData.size(), SOLDIER_LEVELS, "one per soldier level", error) ||
        !Rows("soldierColor", data.soldierColor.size(), SOLDIER_LEVELS, "one per soldier level", error))
    {
        return false;
    }
    constexpr double maxFloat = std::numeric_limits<float>::max();
    // Each loop runs over its own table's size, because the three tables may differ in length once
    // each has the minimum.
    for (std::size_t i = 0; i < income.size(); ++i)
    {
        const std::string at = "soldierIncomeData." + At("soldierIncomeDataArray", i);
        // An interval of 0 is refused and one of exactly 86400 is accepted; income has to be above
        // zero.
        if (!InRange(at + ".income", income[i].income, 0.0, maxFloat, true, error) ||
            !InRange(at + ".interval", income[i].interval, 0.0, DAY_SECONDS, true, error))
        {
            return false;
        }
    }
    for (std::size_t i = 0; i < data.prizeData.size(); ++i)
    {
        // Zero is a valid prize; only a negative one can fail here.
        if (!InRange(At("prizeData", i), data.prizeData[i], 0.0, maxFloat, false, error))
        {
            return false;
        }
    }
    for (std::size_t i = 0; i < data.soldierColor.size(); ++i)
    {
        const eng::Color& c = data.soldierColor[i];
        const std::string at = At("soldierColor", i);
        // Both ends are valid, so 0 and 1 pass. A green of 1.2 in row 4 gives "soldierColor[4].g
        // is 1.2; it must be a number from 0 to 1".
        if (!InRange(at + ".r", c.r, 0.0, 1.0, false, error) || !InRange(at + ".g", c.g, 0.0, 1.0, false, error) ||
            !InRange(at + ".b", c.b, 0.0, 1.0, false, error) || !InRange(at + ".a", c.a, 0.0, 1.0, false, error))
        {
            return false;
        }
    }
    return true;
}

bool CheckGameManagerValues(const GameManagerValues& v, std::string* error)
{
    constexpr double maxFloat = std::numeric_limits<float>::max();
    // The first wait bound may be 0 but the second may not. That the first does not exceed the
    // second is checked in ParseGameManagerValues, not here.
    return InRange("bundleVersion", v.bundleVersion, 0.0, maxFloat, false, error) &&
           InRange("adboostDuration", v.adboostDuration, 0.0, DAY_SECONDS, true, error) &&
           InRange("tournamentEventTimeInterval", v.tournamentEventTimeInterval, 0.0, DAY_SECONDS, true, error) &&
           InRange("tournamentDuration", v.tournamentDuration, 0.0, DAY_SECONDS, true, error) &&
           InRange("specialEventTimeInterval[0]", v.specialEventTimeInterval.x, 0.0, DAY_SECONDS, false, error) &&
           InRange("specialEventTimeInterval[1]", v.specialEventTimeInterval.y, 0.0, DAY_SECONDS, true, error) &&
           InRange("playerStartingCurrency", v.playerStartingCurrency, 0.0, maxFloat, false, error) &&
           // The VIP tiers the game knows go up to 3.
           InRange("maxVIPLevel", v.maxVIPLevel, 0, 3, false, error) &&
           InRange("counterToGetFullShootingRangeBuff", v.counterToGetFullShootingRangeBuff, 0, Const::MAX_TILES, false,
                   error);
}

} // namespace game
