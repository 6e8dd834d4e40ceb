#include "core/PlayerSaveData.h"

#include "core/Const.h"
#include "platform/Json.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <utility>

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

// A visitor that takes every field; it only names the shape of one.
struct AnyField
{
    template <typename T> void operator()(const char* /*key*/, T& /*member*/, const SaveRule& /*rule*/) {}
};

// A record type with a field list.
template <typename T>
concept SaveRecord = requires(T& record, AnyField& visit)
{
    Fields(record, visit);
};

template <typename T> constexpr bool IS_BOOL_ARRAY = false;
template <std::size_t N> constexpr bool IS_BOOL_ARRAY<std::array<bool, N>> = true;

template <typename T> constexpr bool IS_RECORD_LIST = false;
template <typename T> constexpr bool IS_RECORD_LIST<std::vector<T>> = SaveRecord<T>;

// Writes each field of a record as a key of `out`, in the order of its list.
class Writer
{
public:
    explicit Writer(Json& json) : out(json) {}

    template <typename T> void operator()(const char* key, const T& value, const SaveRule& /*rule*/)
    {
        out[key] = Value(value);
    }

    template <SaveRecord R> static Json Object(const R& record)
    {
        Json j = Json::object();
        Writer writer(j);
        Fields(record, writer);
        return j;
    }

private:
    static Json Value(float value) { return FloatValue(value); }
    static Json Value(int value) { return Json(value); }
    static Json Value(bool value) { return Json(value); }
    static Json Value(const std::string& value) { return Json(value); }

    template <SaveRecord R> static Json Value(const R& record) { return Object(record); }

    template <typename T> static Json Value(const std::vector<T>& values)
    {
        Json list = Json::array();
        for (const T& v : values)
        {
            list.push_back(Value(v));
        }
        return list;
    }

    template <std::size_t N> static Json Value(const std::array<bool, N>& values)
    {
        Json list = Json::array();
        for (bool v : values)
        {
            list.push_back(v);
        }
        return list;
    }

    Json& out;
};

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

    // A value read in another shape than the field's (a list of another length).
    void Mend(std::string line) { mended.push_back(std::move(line)); }
    const std::vector<std::string>& Mended() const { return mended; }

private:
    std::vector<std::pair<std::string, int>> names;
    std::vector<std::string> mended;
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
        for (std::size_t i = 0; i < v->size(); ++i)
        {
            if (!(*v)[i].is_boolean())
            {
                return Fail(Index(key, i), "is not true or false");
            }
        }
        // A list of another length (a save of a version with more or fewer steps) is read as far as
        // it goes: padded with false, or its extra entries dropped.
        for (std::size_t i = 0; i < count; ++i)
        {
            out[i] = i < v->size() && (*v)[i].get<bool>();
        }
        if (v->size() != count)
        {
            defaulted.Mend(noteWhere + "." + key + " held " + std::to_string(v->size()) + " values, not " +
                           std::to_string(count) + (v->size() < count ? ": padded with false" : ": the rest dropped"));
        }
        return true;
    }

    // The array's elements as objects, each read through its field list into a T{}.
    template <SaveRecord T> bool Objects(const char* key, std::vector<T>& out) const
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
            Reader itemReader((*v)[i], where + "." + Index(key, i), error, defaulted, noteWhere + "." + key + "[]");
            if (!itemReader.Read(item))
            {
                return false;
            }
            out.push_back(item);
        }
        return true;
    }

    // A nested object, read through its field list.
    template <SaveRecord T> bool Object(const char* key, T& out) const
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
        return Reader(*v, where + "." + key, error, defaulted, noteWhere + "." + key).Read(out);
    }

    // Every field of `record`'s list; false at the first fault, leaving the rest unread.
    template <SaveRecord T> bool Read(T& record)
    {
        Fields(record, *this);
        return ok;
    }

    // One field of a list, read by its type.
    template <typename T> void operator()(const char* key, T& out, const SaveRule& /*rule*/)
    {
        if (!ok)
        {
            return;
        }
        if constexpr (std::is_same_v<T, int>)
        {
            ok = Int(key, out);
        }
        else if constexpr (std::is_same_v<T, float>)
        {
            ok = Float(key, out);
        }
        else if constexpr (std::is_same_v<T, bool>)
        {
            ok = Bool(key, out);
        }
        else if constexpr (std::is_same_v<T, std::string>)
        {
            ok = String(key, out);
        }
        else if constexpr (std::is_same_v<T, std::vector<int>>)
        {
            ok = Ints(key, out);
        }
        else if constexpr (IS_BOOL_ARRAY<T>)
        {
            ok = Bools(key, out.data(), out.size());
        }
        else if constexpr (SaveRecord<T>)
        {
            ok = Object(key, out);
        }
        else
        {
            ok = Objects(key, out);
        }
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
    bool ok = true;
};

} // namespace

std::string SerializePlayerSaveData(const PlayerSaveData& d)
{
    return Writer::Object(d).dump();
}

std::optional<PlayerSaveData> ParsePlayerSaveData(const std::string& text, std::string* error,
                                                  const PlayerSaveData& defaults, std::vector<std::string>* defaulted,
                                                  std::vector<std::string>* mended)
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
    if (!r.Read(d))
    {
        return std::nullopt;
    }
    if (defaulted != nullptr)
    {
        *defaulted = missing.Lines();
    }
    if (mended != nullptr)
    {
        *mended = missing.Mended();
    }
    return d;
}

namespace
{
// Collects the faults of a record: the first is named, the rest counted. Names are only built for
// a fault.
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

// Walks a record's field list and checks each field against its rule. `prefix` is the record's
// place in the save ("" at the top, "playerCurrentStats." or "freeBoxTileIndexList[2]." below).
class Checker
{
public:
    Checker(RangeCheck& rangeCheck, const SaveLimits& saveLimits, std::string place)
        : check(rangeCheck), limits(saveLimits), prefix(std::move(place))
    {
    }

    template <typename T> void operator()(const char* key, const T& value, const SaveRule& rule)
    {
        if constexpr (std::is_same_v<T, int>)
        {
            if (rule.bounded)
            {
                Int(key, value, rule);
            }
        }
        else if constexpr (std::is_same_v<T, float>)
        {
            if (rule.bounded && !(std::isfinite(value) && value >= rule.low && value <= rule.high))
            {
                check.Float(prefix + key, value, rule.low, rule.high);
            }
        }
        else if constexpr (std::is_same_v<T, std::vector<int>>)
        {
            Size(key, value.size(), rule);
            for (std::size_t i = 0; rule.bounded && i < value.size(); ++i)
            {
                Int(key, value[i], rule, i);
            }
        }
        else if constexpr (SaveRecord<T>)
        {
            Checker nested(check, limits, prefix + key + ".");
            Fields(value, nested);
        }
        else if constexpr (IS_RECORD_LIST<T>)
        {
            Size(key, value.size(), rule);
            for (std::size_t i = 0; i < value.size(); ++i)
            {
                Checker nested(check, limits, prefix + key + "[" + std::to_string(i) + "].");
                Fields(value[i], nested);
            }
        }
        // Flags, texts and the tutorial's steps hold no number to bound.
    }

private:
    void Int(const char* key, int value, const SaveRule& rule, std::size_t index = SIZE_MAX) const
    {
        const auto low = static_cast<long long>(rule.low);
        auto high = static_cast<long long>(rule.high);
        if (rule.highIsPlayerLevels && limits.playerLevels > 0)
        {
            high = limits.playerLevels;
        }
        if (value < low || value > high)
        {
            check.Int(prefix + key + (index == SIZE_MAX ? "" : "[" + std::to_string(index) + "]"), value, low, high);
        }
    }

    void Size(const char* key, std::size_t size, const SaveRule& rule) const
    {
        if (size > rule.maxEntries)
        {
            check.Size(prefix + key, size, rule.maxEntries);
        }
    }

    RangeCheck& check;
    const SaveLimits& limits;
    std::string prefix;
};
} // namespace

bool CheckPlayerSaveData(const PlayerSaveData& d, const SaveLimits& limits, std::string* error)
{
    RangeCheck c;
    Checker checker(c, limits, "");
    Fields(d, checker);
    return c.Report(error);
}

} // namespace game
