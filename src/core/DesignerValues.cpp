/*
 * Reads the game manager's designer values from JSON, requiring each key, and refuses a pair of
 * wait bounds that cannot be used.
 */
#include "core/DesignerValues.h"

#include "core/JsonFields.h"

namespace game
{

std::optional<GameManagerValues> ParseGameManagerValues(const std::string& text, std::string* error)
{
    auto j = json::ParseObject(text, error);
    if (!j)
    {
        return std::nullopt;
    }
    GameManagerValues v;
    const std::string where = "GameManager";
    // The chain stops at the first key that fails, so error describes that one and v, partly
    // filled, is dropped.
    bool ok = json::Field(*j, "bundleVersion", v.bundleVersion, error, where) &&
              json::Field(*j, "tutorialMode", v.tutorialMode, error, where) &&
              json::Field(*j, "adboostDuration", v.adboostDuration, error, where) &&
              json::Field(*j, "tournamentEventTimeInterval", v.tournamentEventTimeInterval, error, where) &&
              json::Field(*j, "tournamentDuration", v.tournamentDuration, error, where) &&
              json::Vec2Field(*j, "specialEventTimeInterval", v.specialEventTimeInterval, error, where) &&
              json::Field(*j, "playerStartingCurrency", v.playerStartingCurrency, error, where) &&
              json::Field(*j, "maxVIPLevel", v.maxVIPLevel, error, where) &&
              json::Vec2Field(*j, "notchedOffset", v.notchedOffset, error, where) &&
              json::Vec2Field(*j, "botchedOffset", v.botchedOffset, error, where) &&
              json::Field(*j, "counterToGetFullShootingRangeBuff", v.counterToGetFullShootingRangeBuff, error, where);
    // Tested only after all keys were read, which keeps an earlier message intact. Bounds 30 and
    // 60 pass; 0 and 0 fail because the upper is not above zero; 90 and 60 fail because the lower
    // is larger.
    if (ok && !(v.specialEventTimeInterval.y > 0.0f && v.specialEventTimeInterval.x <= v.specialEventTimeInterval.y))
    {
        // The away gift boxes divide by the upper bound.
        ok = json::Fail(error, "GameManager.specialEventTimeInterval needs 0 < upper bound and lower <= upper");
    }
    if (!ok)
    {
        return std::nullopt;
    }
    return v;
}

} // namespace game
