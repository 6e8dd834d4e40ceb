#pragma once
// JSON records keep their keys in declaration order, as the save file and the tables require.
//
// Every JSON text the game reads goes through ParseJson: the parser descends recursively, so a
// text nested thousands of levels deep would overflow the stack before anything could refuse it.
// ParseJson measures the nesting first and refuses a text deeper than MAX_JSON_DEPTH.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng
{
using Json = nlohmann::ordered_json;

// Deeper than any record of the game (the save is 3 levels deep, the animator tables 6).
constexpr int MAX_JSON_DEPTH = 32;

// The deepest nesting of arrays and objects in `text`, counting only brackets outside strings;
// stops counting once `limit` is passed (the result is then limit + 1).
inline int JsonDepth(std::string_view text, int limit = MAX_JSON_DEPTH)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
            {
                ++i; // the escaped character, a quote included
            }
            else if (c == '"')
            {
                inString = false;
            }
            continue;
        }
        if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > deepest)
            {
                deepest = depth;
                if (deepest > limit)
                {
                    return deepest;
                }
            }
        }
        else if ((c == ']' || c == '}') && depth > 0)
        {
            --depth;
        }
    }
    return deepest;
}

// The parsed text, or none with `error` set: "nested deeper than 32 levels" or "not valid JSON".
inline std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr)
{
    auto fail = [error](const std::string& why) -> std::optional<Json>
    {
        if (error != nullptr)
        {
            *error = why;
        }
        return std::nullopt;
    };
    if (JsonDepth(text) > MAX_JSON_DEPTH)
    {
        return fail("nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
    }
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded())
    {
        return fail("not valid JSON");
    }
    return j;
}

} // namespace eng
