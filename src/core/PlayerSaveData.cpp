#include "core/PlayerSaveData.h"

#include "platform/Json.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace game
{

namespace
{
using eng::Json;

// The shortest decimal that reads back as the same float, so a balance of 0.1 is written as 0.1
// and not as the double nearest to the float (0.10000000149011612).
Json FloatValue(float value)
{
    if (!std::isfinite(value))
    {
        return Json(static_cast<double>(value)); // written as null; the save's own check refuses it
    }
    char text[32];
    for (int precision = 6; precision <= 9; ++precision)
    {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value)
        {
            break;
        }
    }
    return Json(std::strtod(text, nullptr));
}

Json IntList(const std::vector<int>& values)
{
    Json list = Json::array();
    for (int v : values)
    {
        list.push_back(v);
    }
    return list;
}

Json StatsObject(const PlayerData& row)
{
    Json j = Json::object();
    j["playerlevel"] = row.playerlevel;
    j["exp"] = row.exp;
    return j;
}

Json FreeBoxList(const std::vector<FreeBoxData>& boxes)
{
    Json list = Json::array();
    for (const FreeBoxData& box : boxes)
    {
        Json entry = Json::object();
        entry["index"] = box.index;
        entry["boxLevel"] = box.boxLevel;
        list.push_back(std::move(entry));
    }
    return list;
}

Json TutorialObject(const TutorialData& t)
{
    Json j = Json::object();
    j["deleteTuteShown"] = t.deleteTuteShown;
    j["isTutorialOn"] = t.isTutorialOn;
    j["galleryTute"] = t.galleryTute;
    j["tournamentTute"] = t.tournamentTute;
    Json steps = Json::array();
    for (bool step : t.steps)
    {
        steps.push_back(step);
    }
    j["steps"] = std::move(steps);
    return j;
}

// Reads the keys of one JSON object strictly; the first fault is kept in `error` with its path.
class Reader
{
public:
    Reader(const Json& json, std::string path, std::string* fault) : obj(json), where(std::move(path)), error(fault)
    {
    }

    bool Int(const char* key, int& out) const
    {
        const Json* v = Find(key);
        if (v == nullptr || !IsInt32(*v))
        {
            return v != nullptr && Fail(key, "is not a 32-bit integer");
        }
        out = v->get<int>();
        return true;
    }

    bool Float(const char* key, float& out) const
    {
        const Json* v = Find(key);
        if (v == nullptr || !v->is_number())
        {
            return v != nullptr && Fail(key, "is not a number");
        }
        // A number beyond the float range would load as infinite gold or time.
        float value = static_cast<float>(v->get<double>());
        if (!std::isfinite(value))
        {
            return Fail(key, "is beyond the float range");
        }
        out = value;
        return true;
    }

    bool Bool(const char* key, bool& out) const
    {
        const Json* v = Find(key);
        if (v == nullptr || !v->is_boolean())
        {
            return v != nullptr && Fail(key, "is not true or false");
        }
        out = v->get<bool>();
        return true;
    }

    bool String(const char* key, std::string& out) const
    {
        const Json* v = Find(key);
        if (v == nullptr || !v->is_string())
        {
            return v != nullptr && Fail(key, "is not a text");
        }
        out = v->get<std::string>();
        return true;
    }

    bool Ints(const char* key, std::vector<int>& out) const
    {
        const Json* v = ArrayAt(key);
        if (v == nullptr)
        {
            return false;
        }
        out.clear();
        for (std::size_t i = 0; i < v->size(); ++i)
        {
            if (!IsInt32((*v)[i]))
            {
                return Fail(Index(key, i), "is not a 32-bit integer");
            }
            out.push_back((*v)[i].get<int>());
        }
        return true;
    }

    bool Bools(const char* key, bool* out, std::size_t count) const
    {
        const Json* v = ArrayAt(key);
        if (v == nullptr)
        {
            return false;
        }
        if (v->size() != count)
        {
            return Fail(key, "must hold " + std::to_string(count) + " values");
        }
        for (std::size_t i = 0; i < count; ++i)
        {
            if (!(*v)[i].is_boolean())
            {
                return Fail(Index(key, i), "is not true or false");
            }
            out[i] = (*v)[i].get<bool>();
        }
        return true;
    }

    // The array's elements as objects, each read by `read` with its own Reader.
    template <typename T, typename Read>
    bool Objects(const char* key, std::vector<T>& out, Read read) const
    {
        const Json* v = ArrayAt(key);
        if (v == nullptr)
        {
            return false;
        }
        out.clear();
        for (std::size_t i = 0; i < v->size(); ++i)
        {
            std::string path = where + "." + Index(key, i);
            if (!(*v)[i].is_object())
            {
                return Fail(Index(key, i), "is not an object");
            }
            T item{};
            if (!read(Reader((*v)[i], path, error), item))
            {
                return false;
            }
            out.push_back(item);
        }
        return true;
    }

    // A nested object, read by `read`.
    template <typename Read>
    bool Object(const char* key, Read read) const
    {
        const Json* v = Find(key);
        if (v == nullptr || !v->is_object())
        {
            return v != nullptr && Fail(key, "is not an object");
        }
        return read(Reader(*v, where + "." + key, error));
    }

private:
    static bool IsInt32(const Json& v)
    {
        if (v.is_number_unsigned())
        {
            return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
        }
        return v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
    }

    static std::string Index(const char* key, std::size_t i)
    {
        return std::string(key) + "[" + std::to_string(i) + "]";
    }

    const Json* Find(const char* key) const
    {
        auto it = obj.find(key);
        if (it == obj.end())
        {
            Fail(key, "is missing");
            return nullptr;
        }
        return &*it;
    }

    const Json* ArrayAt(const char* key) const
    {
        const Json* v = Find(key);
        if (v != nullptr && !v->is_array())
        {
            Fail(key, "is not an array");
            return nullptr;
        }
        return v;
    }

    bool Fail(const std::string& key, const std::string& why) const
    {
        if (error != nullptr)
        {
            *error = where + "." + key + " " + why;
        }
        return false;
    }

    const Json& obj;
    std::string where;
    std::string* error;
};

bool ReadStats(const Reader& r, PlayerData& row)
{
    return r.Int("playerlevel", row.playerlevel) && r.Int("exp", row.exp);
}

bool ReadFreeBox(const Reader& r, FreeBoxData& box)
{
    return r.Int("index", box.index) && r.Int("boxLevel", box.boxLevel);
}

bool ReadTutorial(const Reader& r, TutorialData& t)
{
    return r.Bool("deleteTuteShown", t.deleteTuteShown) && r.Bool("isTutorialOn", t.isTutorialOn) &&
           r.Bool("galleryTute", t.galleryTute) && r.Bool("tournamentTute", t.tournamentTute) &&
           r.Bools("steps", t.steps.data(), t.steps.size());
}

bool ReadProgress(const Reader& r, PlayerSaveData& d)
{
    return r.Float("playerCurrency", d.playerCurrency) && r.Int("playerCurrentExp", d.playerCurrentExp) &&
           r.Object("playerCurrentStats", [&](const Reader& s) { return ReadStats(s, d.playerCurrentStats); }) &&
           r.Float("incomeMultiplyer", d.incomeMultiplyer) && r.Int("newSoldierIndex", d.newSoldierIndex);
}

bool ReadGrid(const Reader& r, PlayerSaveData& d)
{
    return r.Ints("soldierTileIndexList", d.soldierTileIndexList) &&
           r.Ints("giftTileIndexList", d.giftTileIndexList) &&
           r.Objects("freeBoxTileIndexList", d.freeBoxTileIndexList, ReadFreeBox) &&
           r.Ints("soldierLevelList", d.soldierLevelList) && r.Ints("soldierTrainingIndex", d.soldierTrainingIndex) &&
           r.Ints("soldierTrainingSpot", d.soldierTrainingSpot) &&
           r.Ints("soldierPurchaseCountList", d.soldierPurchaseCountList) &&
           r.Ints("targetIndexSpawnedList", d.targetIndexSpawnedList) &&
           r.Ints("topCodexAvailableList", d.topCodexAvailableList) &&
           r.Ints("topCodexUnlockedList", d.topCodexUnlockedList);
}

bool ReadRest(const Reader& r, PlayerSaveData& d)
{
    return r.String("lastActiveTime", d.lastActiveTime) && r.Float("adBoostIncomeTimer", d.adBoostIncomeTimer) &&
           r.Float("adBoostTimeScaleTimer", d.adBoostTimeScaleTimer) &&
           r.Ints("discountedSoldierList", d.discountedSoldierList) && r.Float("tournamentTimer", d.tournamentTimer) &&
           r.Int("playerVIPLevel", d.playerVIPLevel) && r.Int("maxRankCleared", d.maxRankCleared) &&
           r.Bool("firstEverLaunch", d.firstEverLaunch) && r.Bool("firstEverTournament", d.firstEverTournament) &&
           r.Object("tutorialData", [&](const Reader& t) { return ReadTutorial(t, d.tutorialData); }) &&
           r.Bool("bgmMuted", d.bgmMuted) && r.Bool("sfxMuted", d.sfxMuted) &&
           r.Int("enviromentInUse", d.enviromentInUse) && r.Int("intersitialAdsWatchCount", d.intersitialAdsWatchCount);
}
} // namespace

std::string SerializePlayerSaveData(const PlayerSaveData& d)
{
    Json j = Json::object();
    j["playerCurrency"] = FloatValue(d.playerCurrency);
    j["playerCurrentExp"] = d.playerCurrentExp;
    j["playerCurrentStats"] = StatsObject(d.playerCurrentStats);
    j["incomeMultiplyer"] = FloatValue(d.incomeMultiplyer);
    j["newSoldierIndex"] = d.newSoldierIndex;
    j["soldierTileIndexList"] = IntList(d.soldierTileIndexList);
    j["giftTileIndexList"] = IntList(d.giftTileIndexList);
    j["freeBoxTileIndexList"] = FreeBoxList(d.freeBoxTileIndexList);
    j["soldierLevelList"] = IntList(d.soldierLevelList);
    j["soldierTrainingIndex"] = IntList(d.soldierTrainingIndex);
    j["soldierTrainingSpot"] = IntList(d.soldierTrainingSpot);
    j["soldierPurchaseCountList"] = IntList(d.soldierPurchaseCountList);
    j["targetIndexSpawnedList"] = IntList(d.targetIndexSpawnedList);
    j["topCodexAvailableList"] = IntList(d.topCodexAvailableList);
    j["topCodexUnlockedList"] = IntList(d.topCodexUnlockedList);
    j["lastActiveTime"] = d.lastActiveTime;
    j["adBoostIncomeTimer"] = FloatValue(d.adBoostIncomeTimer);
    j["adBoostTimeScaleTimer"] = FloatValue(d.adBoostTimeScaleTimer);
    j["discountedSoldierList"] = IntList(d.discountedSoldierList);
    j["tournamentTimer"] = FloatValue(d.tournamentTimer);
    j["playerVIPLevel"] = d.playerVIPLevel;
    j["maxRankCleared"] = d.maxRankCleared;
    j["firstEverLaunch"] = d.firstEverLaunch;
    j["firstEverTournament"] = d.firstEverTournament;
    j["tutorialData"] = TutorialObject(d.tutorialData);
    j["bgmMuted"] = d.bgmMuted;
    j["sfxMuted"] = d.sfxMuted;
    j["enviromentInUse"] = d.enviromentInUse;
    j["intersitialAdsWatchCount"] = d.intersitialAdsWatchCount;
    return j.dump();
}

std::optional<PlayerSaveData> ParsePlayerSaveData(const std::string& text, std::string* error)
{
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
    {
        if (error != nullptr)
        {
            *error = j.is_discarded() ? "not valid JSON" : "not a JSON object";
        }
        return std::nullopt;
    }
    PlayerSaveData d;
    Reader r(j, "PlayerSaveData", error);
    if (!ReadProgress(r, d) || !ReadGrid(r, d) || !ReadRest(r, d))
    {
        return std::nullopt;
    }
    return d;
}

} // namespace game
