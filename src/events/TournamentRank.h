#pragma once
// One row of the tournament ladder: the rank's badge and name, the grand prize for clearing it,
// and its state (locked, open to play, cleared). The round panel shows the rank being played with
// a row of its own.

#include "platform/Node.h"

#include <string>

namespace eng
{
class Image;
class Text;
} // namespace eng

namespace game
{

// Stored as int.
enum class TournamentRankState
{
    NULL_STATE = 0, // "no change of state": only badge, name and prize are refreshed
    locked = 1,
    unlocked = 2,
    cleared = 3,
};

class TournamentRank : public eng::Component
{
public:
    // The grand prize header of the rank to play.
    static constexpr eng::Color PRIZE_YELLOW{1.0f, 0.85f, 0.2f, 1.0f};

    std::string clearedSprite;
    std::string unlockedSprite;
    eng::Image* rankIMG = nullptr;
    eng::Text* rankText = nullptr;
    eng::Text* grandPrizeHeaderText = nullptr;
    eng::Text* rewardHeaderText = nullptr;
    eng::Text* rewardText = nullptr;
    eng::Node* completedGO = nullptr;
    eng::Node* lockedGO = nullptr;
    eng::Image* bgIMG = nullptr;

    // Badge, name and prize ("<sprite=0> " and the big-number text), then the state's look.
    void PopulateData(const std::string& rankSprite, const std::string& name, float reward, TournamentRankState state);
    void SetState(TournamentRankState state);
    // The last state shown (NULL_STATE leaves it).
    TournamentRankState State() const { return state; }

private:
    void ShowCleared();
    TournamentRankState state = TournamentRankState::NULL_STATE;
};

} // namespace game
