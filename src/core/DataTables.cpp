#include "core/DataTables.h"

#include "core/JsonFields.h"

namespace game
{

namespace
{
using eng::Json;
using json::Field;
using json::ParseObject;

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

std::string At(const char* array, std::size_t i) { return std::string(array) + "[" + std::to_string(i) + "]"; }

bool ParseRow(const Json& row, PlayerData& out, std::string* error, const std::string& where)
{
    return row.is_object() && Field(row, "playerlevel", out.playerlevel, error, where) &&
           Field(row, "exp", out.exp, error, where);
}
} // namespace

std::optional<PlayerDataPack> ParsePlayerDataPack(const std::string& text, std::string* error)
{
    auto j = ParseObject(text, error);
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

std::optional<GameData> ParseGameData(const std::string& text, std::string* error)
{
    auto j = ParseObject(text, error);
    if (!j)
    {
        return std::nullopt;
    }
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
        if (!c.is_object() || !Field(c, "r", color.r, error, where) || !Field(c, "g", color.g, error, where) ||
            !Field(c, "b", color.b, error, where) || !Field(c, "a", color.a, error, where))
        {
            return std::nullopt;
        }
        data.soldierColor.push_back(color);
    }
    return data;
}

} // namespace game
