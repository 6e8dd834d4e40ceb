#pragma once
// Designer values of the scene's managers, kept in data/Designer/ where a designer edits them.

#include "platform/Math.h"

#include <optional>
#include <string>

namespace game
{

struct GameManagerValues
{
    float bundleVersion = 1.0f;
    bool tutorialMode = true;
    float adboostDuration = 0.0f;             // seconds added to the fire-rate boost per advertisement
    float tournamentEventTimeInterval = 0.0f; // seconds between tournament rounds
    float tournamentDuration = 0.0f;          // seconds of a tournament round
    eng::Vec2 specialEventTimeInterval;       // bounds of the random wait between gift boxes, seconds
    float playerStartingCurrency = 0.0f;      // gold of a new player
    int maxVIPLevel = 3;
    eng::Vec2 notchedOffset{0.0f, -110.0f};
    eng::Vec2 botchedOffset{0.0f, 18.0f};
    int counterToGetFullShootingRangeBuff = 0;
};

// Every key is required; none with `error` naming the key that is missing or wrong.
std::optional<GameManagerValues> ParseGameManagerValues(const std::string& text, std::string* error);

} // namespace game
