/*
 * Reads the tournament ladder from JSON text into six parallel lists and, as a separate step,
 * tests that they form a usable ladder. Parsing settles only that each list can be read; lengths
 * and ranges are left to the check, so a parsed result can still be refused there. Both stop at
 * the first problem and report it through `error`.
 */
#include "events/TournamentValues.h"

#include "core/JsonFields.h"

namespace game
{

std::optional<TournamentValues> ParseTournamentValues(const std::string& text, std::string* error)
{
    auto j = json::ParseObject(text, error);
    if (!j)
    {
        return std::nullopt;
    }
    TournamentValues v;
    const std::string where = "Tournament";
    // The chain short-circuits, so the first list that fails leaves its message and the later ones
    // are not read; a partly filled `v` is never returned.
    const bool ok =
        json::ListField(*j, "rankNames", v.rankNames, error, where) &&
        json::ListField(*j, "rankSprites", v.rankSprites, error, where) &&
        json::ListField(*j, "rankTargetCounts", v.rankTargetCounts, error, where) &&
        json::ListField(*j, "tournamentTargetHealthList", v.tournamentTargetHealthList, error, where) &&
        json::ListField(*j, "tournamentTargetMultiplierList", v.tournamentTargetMultiplierList, error, where) &&
        json::ListField(*j, "tournamentClearMultiplierList", v.tournamentClearMultiplierList, error, where);
    if (!ok)
    {
        return std::nullopt;
    }
    return v;
}

bool CheckTournamentValues(const TournamentValues& v, std::string* error)
{
    const std::size_t ranks = v.rankNames.size();
    if (ranks == 0)
    {
        return json::Fail(error, "Tournament.rankNames names no rank");
    }
    struct Length
    {
        const char* key;
        std::size_t size;
    };
    // Lengths are compared before the row checks because those index the other lists by a rank's
    // position. Three names with two sprites stop here as "Tournament.rankSprites has 2 entries
    // for 3 ranks".
    for (const Length& list :
         {Length{"rankSprites", v.rankSprites.size()}, Length{"rankTargetCounts", v.rankTargetCounts.size()},
          Length{"tournamentTargetHealthList", v.tournamentTargetHealthList.size()},
          Length{"tournamentTargetMultiplierList", v.tournamentTargetMultiplierList.size()},
          Length{"tournamentClearMultiplierList", v.tournamentClearMultiplierList.size()}})
    {
        if (list.size != ranks)
        {
            return json::Fail(error, std::string("Tournament.") + list.key + " has " + std::to_string(list.size) +
                                         " entries for " + std::to_string(ranks) + " ranks");
        }
    }
    for (std::size_t i = 0; i < ranks; ++i)
    {
        const std::string row = "[" + std::to_string(i) + "]";
        if (v.rankTargetCounts[i] < 1 || v.rankTargetCounts[i] > 12)
        {
            return json::Fail(error, "Tournament.rankTargetCounts" + row + " must be 1 to 12");
        }
        if (v.tournamentTargetHealthList[i] < 1)
        {
            return json::Fail(error, "Tournament.tournamentTargetHealthList" + row + " must be at least 1");
        }
        // Written as a negated >= so that NaN, for which the comparison is false, is refused too;
        // 0 passes.
        if (!(v.tournamentTargetMultiplierList[i] >= 0.0f) || !(v.tournamentClearMultiplierList[i] >= 0.0f))
        {
            return json::Fail(error, "Tournament multipliers" + row + " must not be negative");
        }
    }
    return true;
}

} // namespace game
