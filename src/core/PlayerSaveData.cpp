#include "core/PlayerSaveData.h"

#include "core/Const.h"
#include "platform/Json.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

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

// The keys that were missing and took their defaults, each named once; a key missing from many
// entries of a list is one name with a count.
class DefaultedKeys
{
public:
    void Add(const std::string& name)
    {
        for (auto& entry : names)
        {
            if (entry.first == name)
            {
                ++entry.second;
                return;
            }
        }
        names.emplace_back(name, 1);
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const auto& [name, count] : names)
        {
            lines.push_back(count == 1 ? name : name + " (in " + std::to_string(count) + " entries)");
        }
        return lines;
    }

private:
    std::vector<std::pair<std::string, int>> names;
};

// Reads the keys of one JSON object. A key that is missing keeps the value the record already
// holds (its default) and is noted; a key of the wrong type fails, and the first fault is kept in
// `error` with its path. `listWhere` names the object's place for the notes, with the list index
// left out so that one key missing from every entry is one note.
class Reader
{
public:
    Reader(const Json& json, std::string path, std::string* fault, DefaultedKeys& defaultedKeys,
           std::string listPath = {})
        : obj(json), where(std::move(path)), noteWhere(listPath.empty() ? this->where : std::move(listPath)),
          error(fault), defaulted(defaultedKeys)
    {
    }

    bool Int(const char* key, int& out) const
    {
        const Json* v = Find(key);
        if (v == nullptr)
        {
            return true;
        }
        if (!IsInt32(*v))
        {
            return Fail(key, "is not a 32-bit integer");
        }
        out = static_cast<int>(v->get<double>());
        return true;
    }

    bool Float(const char* key, float& out) const
    {
        const Json* v = Find(key);
        if (v == nullptr)
        {
            return true;
        }
        if (!v->is_number())
        {
            return Fail(key, "is not a number");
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
        if (v == nullptr)
        {
            return true;
        }
        if (!v->is_boolean())
        {
            return Fail(key, "is not true or false");
        }
        out = v->get<bool>();
        return true;
    }

    bool String(const char* key, std::string& out) const
    {
        const Json* v = Find(key);
        if (v == nullptr)
        {
            return true;
        }
        if (!v->is_string())
        {
            return Fail(key, "is not a text");
        }
        out = v->get<std::string>();
        return true;
    }

    bool Ints(const char* key, std::vector<int>& out) const
    {
        const Json* v = nullptr;
        if (!ArrayAt(key, v))
        {
            return false;
        }
        if (v == nullptr)
        {
            return true;
        }
        out.clear();
        for (std::size_t i = 0; i < v->size(); ++i)
        {
            if (!IsInt32((*v)[i]))
            {
                return Fail(Index(key, i), "is not a 32-bit integer");
            }
            out.push_back(static_cast<int>((*v)[i].get<double>()));
        }
        return true;
    }

    bool Bools(const char* key, bool* out, std::size_t count) const
    {
        const Json* v = nullptr;
        if (!ArrayAt(key, v))
        {
            return false;
        }
        if (v == nullptr)
        {
            return true;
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

    // The array's elements as objects, each read by `read` with its own Reader into a T{}.
    template <typename T, typename Read>
    bool Objects(const char* key, std::vector<T>& out, Read read) const
    {
        const Json* v = nullptr;
        if (!ArrayAt(key, v))
        {
            return false;
        }
        if (v == nullptr)
        {
            return true;
        }
        out.clear();
        for (std::size_t i = 0; i < v->size(); ++i)
        {
            if (!(*v)[i].is_object())
            {
                return Fail(Index(key, i), "is not an object");
            }
            T item{};
            Reader itemReader((*v)[i], where + "." + Index(key, i), error, defaulted,
                              noteWhere + "." + key + "[]");
            if (!read(itemReader, item))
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
        if (v == nullptr)
        {
            return true;
        }
        if (!v->is_object())
        {
            return Fail(key, "is not an object");
        }
        return read(Reader(*v, where + "." + key, error, defaulted, noteWhere + "." + key));
    }

private:
    // An integer in the 32-bit range, or a number with no fraction inside it (3.0 is 3).
    static bool IsInt32(const Json& v)
    {
        if (v.is_number_unsigned())
        {
            return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
        }
        if (v.is_number_integer())
        {
            return v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
        }
        if (v.is_number_float())
        {
            const double d = v.get<double>();
            return std::isfinite(d) && std::trunc(d) == d && d >= INT32_MIN && d <= INT32_MAX;
        }
        return false;
    }

    static std::string Index(const char* key, std::size_t i)
    {
        return std::string(key) + "[" + std::to_string(i) + "]";
    }

    // The value, or null (noted) when the key is missing.
    const Json* Find(const char* key) const
    {
        auto it = obj.find(key);
        if (it == obj.end())
        {
            defaulted.Add(noteWhere + "." + key);
            return nullptr;
        }
        return &*it;
    }

    // False for a value that is not an array; `out` is null when the key is missing.
    bool ArrayAt(const char* key, const Json*& out) const
    {
        out = Find(key);
        if (out != nullptr && !out->is_array())
        {
            return Fail(key, "is not an array");
        }
        return true;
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
    std::string noteWhere;
    std::string* error;
    DefaultedKeys& defaulted;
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

std::optional<PlayerSaveData> ParsePlayerSaveData(const std::string& text, std::string* error,
                                                 const PlayerSaveData& defaults, std::vector<std::string>* defaulted)
{
    std::string why;
    std::optional<Json> j = eng::ParseJson(text, &why);
    if (!j || !j->is_object())
    {
        if (error != nullptr)
        {
            *error = j ? "not a JSON object" : why;
        }
        return std::nullopt;
    }
    PlayerSaveData d = defaults;
    DefaultedKeys missing;
    Reader r(*j, "PlayerSaveData", error, missing);
    if (!ReadProgress(r, d) || !ReadGrid(r, d) || !ReadRest(r, d))
    {
        return std::nullopt;
    }
    if (defaulted != nullptr)
    {
        *defaulted = missing.Lines();
    }
    return d;
}

namespace
{
// Bounds of what play can reach, far enough out that no player meets them.
constexpr double MAX_INCOME_MULTIPLIER = 1000.0;    // 1 in play; the development keys step it
constexpr double MAX_TOURNAMENT_WAIT = 86400.0;      // the ladder resets every day
constexpr double TIMER_OVERSHOOT = 60.0;             // a count-down stops a frame past zero, never further
constexpr int MAX_EXPERIENCE = 1000000000;           // far above any table, far from overflowing
constexpr int MAX_PURCHASES = 10000;                 // the price is past the float range after ~1,400
constexpr int MAX_COUNT = 1000000000;                // ranks, advertisements watched
constexpr int MAX_VIP_LEVEL = 3;                     // the tiers the game knows
constexpr int ENVIRONMENTS = 3;
constexpr std::size_t MAX_LIST = 256;                // a list of levels: 30 distinct ones in play

// Collects the faults of a record: the first is named, the rest counted.
class RangeCheck
{
public:
    void Int(const std::string& field, long long value, long long low, long long high)
    {
        if (value < low || value > high)
        {
            Fault(field + " is " + std::to_string(value) + ", outside " + std::to_string(low) + " to " +
                  std::to_string(high));
        }
    }

    void Float(const std::string& field, float value, double low, double high)
    {
        if (!(std::isfinite(value) && value >= low && value <= high))
        {
            char text[160];
            std::snprintf(text, sizeof text, "%s is %g, outside %g to %g", field.c_str(), static_cast<double>(value),
                          low, high);
            Fault(text);
        }
    }

    void Size(const std::string& field, std::size_t size, std::size_t maxSize)
    {
        if (size > maxSize)
        {
            Fault(field + " holds " + std::to_string(size) + " entries, more than " + std::to_string(maxSize));
        }
    }

    void Ints(const std::string& field, const std::vector<int>& values, std::size_t maxSize, int low, int high)
    {
        Size(field, values.size(), maxSize);
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            if (values[i] < low || values[i] > high) // the name is only built for a fault
            {
                Int(field + "[" + std::to_string(i) + "]", values[i], low, high);
            }
        }
    }

    bool Report(std::string* error) const
    {
        if (count == 0)
        {
            return true;
        }
        if (error != nullptr)
        {
            *error = first + (count > 1 ? " (and " + std::to_string(count - 1) + " more values out of range)" : "");
        }
        return false;
    }

private:
    void Fault(const std::string& what)
    {
        if (count++ == 0)
        {
            first = "PlayerSaveData." + what;
        }
    }

    std::string first;
    long long count = 0;
};
} // namespace

bool CheckPlayerSaveData(const PlayerSaveData& d, const SaveLimits& limits, std::string* error)
{
    constexpr int levels = Const::MAX_SOLDIER_LEVEL;
    constexpr auto gridSize = static_cast<std::size_t>(Const::MAX_TILES);
    RangeCheck c;
    c.Float("playerCurrency", d.playerCurrency, 0.0, std::numeric_limits<float>::max());
    c.Int("playerCurrentExp", d.playerCurrentExp, 0, MAX_EXPERIENCE);
    // Level 0 (a record's default) heals into level 1 on load; a level beyond the table does not.
    c.Int("playerCurrentStats.playerlevel", d.playerCurrentStats.playerlevel, 0,
          limits.playerLevels > 0 ? limits.playerLevels : INT32_MAX);
    c.Int("playerCurrentStats.exp", d.playerCurrentStats.exp, 0, MAX_EXPERIENCE);
    c.Float("incomeMultiplyer", d.incomeMultiplyer, 0.0, MAX_INCOME_MULTIPLIER);
    c.Int("newSoldierIndex", d.newSoldierIndex, 0, levels);
    // The grid holds at most MAX_TILES items. A cell or level outside the grid or the soldier table
    // is skipped by the barracks with a line of its own, and the rest of the grid loads.
    c.Size("soldierTileIndexList", d.soldierTileIndexList.size(), gridSize);
    c.Size("giftTileIndexList", d.giftTileIndexList.size(), gridSize);
    c.Size("freeBoxTileIndexList", d.freeBoxTileIndexList.size(), gridSize);
    for (std::size_t i = 0; i < d.freeBoxTileIndexList.size(); ++i)
    {
        // The box opens into a soldier of its level: the level must have one.
        c.Int("freeBoxTileIndexList[" + std::to_string(i) + "].boxLevel", d.freeBoxTileIndexList[i].boxLevel, 0,
              levels - 1);
    }
    c.Size("soldierLevelList", d.soldierLevelList.size(), gridSize);
    c.Size("soldierTrainingIndex", d.soldierTrainingIndex.size(), gridSize);
    c.Size("soldierTrainingSpot", d.soldierTrainingSpot.size(), gridSize);
    c.Ints("soldierPurchaseCountList", d.soldierPurchaseCountList, static_cast<std::size_t>(levels), 0, MAX_PURCHASES);
    // A target the game has no template for is kept unspawned, so a later version's targets survive.
    c.Ints("targetIndexSpawnedList", d.targetIndexSpawnedList, MAX_LIST, 0, INT32_MAX);
    c.Ints("topCodexAvailableList", d.topCodexAvailableList, MAX_LIST, 0, levels);
    c.Ints("topCodexUnlockedList", d.topCodexUnlockedList, MAX_LIST, 0, levels);
    c.Float("adBoostIncomeTimer", d.adBoostIncomeTimer, -TIMER_OVERSHOOT, MAX_SAVED_BOOST_SECONDS);
    c.Float("adBoostTimeScaleTimer", d.adBoostTimeScaleTimer, -TIMER_OVERSHOOT, MAX_SAVED_BOOST_SECONDS);
    c.Ints("discountedSoldierList", d.discountedSoldierList, MAX_LIST, 0, levels - 1);
    c.Float("tournamentTimer", d.tournamentTimer, -TIMER_OVERSHOOT, MAX_TOURNAMENT_WAIT);
    c.Int("playerVIPLevel", d.playerVIPLevel, 0, MAX_VIP_LEVEL);
    c.Int("maxRankCleared", d.maxRankCleared, 0, MAX_COUNT);
    c.Int("enviromentInUse", d.enviromentInUse, 0, ENVIRONMENTS - 1);
    c.Int("intersitialAdsWatchCount", d.intersitialAdsWatchCount, 0, MAX_COUNT);
    return c.Report(error);
}

} // namespace game
