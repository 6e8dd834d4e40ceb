#pragma once
// The designer's ladder of the daily tournament, kept in data/Designer/Tournament.json: one entry
// per rank in every list (names, badges, the targets of the rank's group, their health, the gold
// per destroyed target and the clear bonus, both as multiples of the prize base).

#include <optional>
#include <string>
#include <vector>

namespace game
{

struct TournamentValues
{
    std::vector<std::string> rankNames;
    std::vector<std::string> rankSprites;
    std::vector<int> rankTargetCounts;
    std::vector<int> tournamentTargetHealthList;
    std::vector<float> tournamentTargetMultiplierList;
    std::vector<float> tournamentClearMultiplierList;

    int RankCount() const { return static_cast<int>(rankNames.size()); }
};

// Every key is required; none with `error` naming the key that is missing or wrong.
std::optional<TournamentValues> ParseTournamentValues(const std::string& text, std::string* error);
// At least one rank, every list as long as the names, counts and health at least 1, multipliers
// not negative.
bool CheckTournamentValues(const TournamentValues& values, std::string* error);

} // namespace game
