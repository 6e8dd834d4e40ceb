#pragma once
// Builds the table of magnitude suffixes (thousand, million, ...) that the big-number texts use.

#include "core/Manager.h"

#include <optional>
#include <string>
#include <vector>

namespace game
{

struct CurrencyMagnitude
{
    std::string suffix;
    float magnitude = 1.0f; // 1000^k for entry k, as a float (infinite past the float range)
};

using CurrencyMap = std::vector<CurrencyMagnitude>;

class CurrencyManager : public Manager<CurrencyManager>
{
public:
    CurrencyMap currencyMap;                       // filled by Initialize
    std::vector<std::string> stringCurrencyValues; // designer data: entry k stands for 1000^k
    int counter = 0;

    // Builds currencyMap from stringCurrencyValues, in order. Called once by GameManager::StartGame.
    void Initialize();

    // The float nearest to 1000^k; +infinity once that leaves the float range.
    static float Magnitude(int k);
};

// Reads the designer's suffix list ({"stringCurrencyValues": [text, ...]}); none with `error` set
// when the text is not that record.
std::optional<std::vector<std::string>> ParseCurrencyValues(const std::string& text, std::string* error);

} // namespace game
