#pragma once
// Strict reading of designer and save records: each helper reads one key of an object and, when
// the key is missing or holds the wrong type, fails with a message that names it.

#include "platform/Json.h"
#include "platform/Math.h"

#include <climits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace game::json
{

using eng::Json;

inline bool Fail(std::string* error, const std::string& message)
{
    if (error != nullptr)
    {
        *error = message;
    }
    return false;
}

// The whole text as a JSON object, or none with "not valid JSON", "nested deeper than ..." or
// "not a JSON object".
inline std::optional<Json> ParseObject(const std::string& text, std::string* error)
{
    std::optional<Json> j = eng::ParseJson(text, error);
    if (j && !j->is_object())
    {
        Fail(error, "not a JSON object");
        return std::nullopt;
    }
    return j;
}

template <typename T> bool Is(const Json& v)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        return v.is_boolean();
    }
    else if constexpr (std::is_same_v<T, int>)
    {
        return v.is_number_integer() && v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        return v.is_number();
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        return v.is_string();
    }
    else
    {
        static_assert(std::is_same_v<T, void>, "no strict reader for this type");
        return false;
    }
}

// obj[key] as T (bool, int, float or text).
template <typename T> bool Field(const Json& obj, const char* key, T& out, std::string* error, const std::string& where)
{
    auto it = obj.find(key);
    if (it == obj.end())
    {
        return Fail(error, where + "." + key + " is missing");
    }
    if (!Is<T>(*it))
    {
        return Fail(error, where + "." + key + " has the wrong type");
    }
    out = it->template get<T>();
    return true;
}

// obj[key] as an array whose every element is a T.
template <typename T>
bool ListField(const Json& obj, const char* key, std::vector<T>& out, std::string* error, const std::string& where)
{
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_array())
    {
        return Fail(error, where + "." + key + (it == obj.end() ? " is missing" : " is not an array"));
    }
    out.clear();
    for (std::size_t i = 0; i < it->size(); ++i)
    {
        if (!Is<T>((*it)[i]))
        {
            return Fail(error, where + "." + key + "[" + std::to_string(i) + "] has the wrong type");
        }
        out.push_back((*it)[i].template get<T>());
    }
    return true;
}

// obj[key] as [x, y].
inline bool Vec2Field(const Json& obj, const char* key, eng::Vec2& out, std::string* error, const std::string& where)
{
    std::vector<float> xy;
    if (!ListField(obj, key, xy, error, where))
    {
        return false;
    }
    if (xy.size() != 2)
    {
        return Fail(error, where + "." + key + " needs two numbers");
    }
    out = {xy[0], xy[1]};
    return true;
}

} // namespace game::json
