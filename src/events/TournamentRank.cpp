/*
 * Fills one ladder row and switches its parts to suit the rank's state. PopulateData writes badge,
 * name and prize and then applies a state, while SetState applies a state alone. Both use
 * ShowCleared for a cleared rank and record the result in `state`.
 */
#include "events/TournamentRank.h"

#include "core/Util.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game
{

namespace
{
void Show(eng::Node* node, bool shown)
{
    if (node != nullptr)
    {
        node->SetActive(shown);
    }
}
void Show(eng::Text* text, bool shown)
{
    if (text != nullptr)
    {
        text->GetNode().SetActive(shown);
    }
}
} // namespace

void TournamentRank::PopulateData(const std::string& rankSprite, const std::string& name, float reward,
                                  TournamentRankState newState)
{
    if (rankIMG != nullptr)
    {
        rankIMG->sprite = rankSprite;
    }
    if (rankText != nullptr)
    {
        rankText->text = name;
    }
    if (rewardText != nullptr)
    {
        rewardText->text = "<sprite=0> " + Util::ChangeBigNumberToString(reward);
    }
    // These branches touch fewer parts than SetState does: a row that showed cleared gets its
    // prize texts back and its completed mark hidden only through SetState.
    switch (newState)
    {
    case TournamentRankState::locked:
        Show(lockedGO, true);
        break;
    case TournamentRankState::unlocked:
        Show(lockedGO, false);
        if (grandPrizeHeaderText != nullptr)
        {
            grandPrizeHeaderText->color = PRIZE_YELLOW;
        }
        if (bgIMG != nullptr)
        {
            bgIMG->sprite = unlockedSprite;
        }
        break;
    case TournamentRankState::cleared:
        ShowCleared();
        break;
    // Returning here skips the assignment below, so the last state is kept.
    case TournamentRankState::NULL_STATE:
        return;
    }
    state = newState;
}

void TournamentRank::SetState(TournamentRankState newState)
{
    if (newState == TournamentRankState::NULL_STATE)
    {
        return;
    }
    state = newState;
    if (newState == TournamentRankState::cleared)
    {
        ShowCleared();
        return;
    }
    // Locked and unlocked share the rest: the same background, with the lock and the yellow header
    // as the differences. A locked row keeps the header colour it had.
    Show(lockedGO, newState == TournamentRankState::locked);
    Show(grandPrizeHeaderText, true);
    if (newState == TournamentRankState::unlocked && grandPrizeHeaderText != nullptr)
    {
        grandPrizeHeaderText->color = PRIZE_YELLOW;
    }
    if (bgIMG != nullptr)
    {
        bgIMG->sprite = unlockedSprite;
    }
    Show(completedGO, false);
    Show(rewardText, true);
    Show(rewardHeaderText, true);
}

void TournamentRank::ShowCleared()
{
    Show(lockedGO, false);
    Show(grandPrizeHeaderText, false);
    if (bgIMG != nullptr)
    {
        bgIMG->sprite = clearedSprite;
    }
    Show(completedGO, true);
    Show(rewardText, false);
    Show(rewardHeaderText, false);
}

} // namespace game
