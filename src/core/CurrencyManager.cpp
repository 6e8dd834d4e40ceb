#include "core/CurrencyManager.h"

#include "platform/Json.h"

#include <cstdio>
#include <cstdlib>

namespace game
{

float CurrencyManager::Magnitude(int k)
{
    // Parsing the decimal literal gives the correctly rounded float on every platform, where a
    // float power may differ by an ulp between maths libraries and move a boundary.
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", 3 * k);
    return std::strtof(text, nullptr);
}

void CurrencyManager::Initialize()
{
    // Start from scratch so that a second call cannot append magnitudes past the real ones.
    currencyMap.clear();
    counter = 0;
    for (const std::string& suffix : stringCurrencyValues)
    {
        currencyMap.push_back({suffix, Magnitude(counter)});
        ++counter;
    }
}

std::optional<std::vector<std::string>> ParseCurrencyValues(const std::string& text, std::string* error)
{
    auto fail = [error](const std::string& why)
    {
        if (error != nullptr)
        {
            *error = why;
        }
        return std::nullopt;
    };
    std::string why;
    std::optional<eng::Json> parsed = eng::ParseJson(text, &why);
    if (!parsed || !parsed->is_object())
    {
        return fail(parsed ? "not a JSON object" : why);
    }
    const eng::Json& j = *parsed;
    auto it = j.find("stringCurrencyValues");
    if (it == j.end() || !it->is_array())
    {
        return fail(std::string("stringCurrencyValues ") + (it == j.end() ? "is missing" : "is not an array"));
    }
    std::vector<std::string> values;
    for (std::size_t i = 0; i < it->size(); ++i)
    {
        if (!(*it)[i].is_string())
        {
            return fail("stringCurrencyValues[" + std::to_string(i) + "] is not a text");
        }
        values.push_back((*it)[i].get<std::string>());
    }
    return values;
}

} // namespace game
