// The range hint: while the player is at level 4 or below, five seconds after the range changes
// with a spot still free, a finger drags from the best idle soldier to the free spot, three times,
// and then the hint comes again; at level 5 it no longer shows.

#include "../barracks/StandFixture.h"
#include "tutorial/TutorialManager.h"

#include <gtest/gtest.h>

using testsupport::StandFixture;

namespace
{
class RangeHintTest : public StandFixture
{
protected:
    eng::Node& Finger() { return *game::TutorialManager::Get().encouragementFingerGO; }
    eng::Vec2 FingerPoint() { return eng::RectTransform::Of(Finger())->ScreenCenter(); }
    static bool Near(eng::Vec2 a, eng::Vec2 b) { return std::abs(a.x - b.x) < 4.0f && std::abs(a.y - b.y) < 4.0f; }
};
} // namespace

TEST_F(RangeHintTest, TheFingerDragsFromTheBestIdleSoldierToTheFreeSpotThreeTimesThenComesAgain)
{
    Start();
    Buy();
    Buy();
    Grid().AddSoldier(3, 3); // the best idle soldier, in the last cell
    SendToRange(0, 0.0);     // a spot is still free: the hint is armed
    game->Advance(game::SoldierStand::SUGGEST_DELAY - 0.1);
    EXPECT_FALSE(Finger().ActiveInHierarchy());
    for (int frame = 0; frame < 30 && !Finger().ActiveInHierarchy(); ++frame)
    {
        game->engine.RunFrames(1);
    }
    ASSERT_TRUE(Finger().ActiveInHierarchy()) << "five seconds after the soldier was sent";
    EXPECT_TRUE(Near(FingerPoint(), CellPoint(3))) << FingerPoint().x << ", " << FingerPoint().y;
    EXPECT_EQ(game::TutorialManager::Get().encourangementSoldier, SoldierIn(3));
    const int freeSpot = Stand().SpotIndexOf(Stand().SetSoldierToEmptyStand());
    ASSERT_GE(freeSpot, 0);
    game->Advance(game::TutorialManager::HINT_MOVE_SECONDS - 0.05);
    EXPECT_TRUE(Near(FingerPoint(), TimerPoint(freeSpot)))
        << FingerPoint().x << ", " << FingerPoint().y << " vs " << TimerPoint(freeSpot).x << ", "
        << TimerPoint(freeSpot).y << " (spot " << freeSpot << ")";
    game->Advance(0.1);
    EXPECT_TRUE(Near(FingerPoint(), CellPoint(3))) << "the second move starts from the soldier again";
    // After the third move the stand arms it again: the finger comes back five seconds later.
    game->Advance(2.0 * game::TutorialManager::HINT_MOVE_SECONDS + 0.5);
    EXPECT_FALSE(Finger().ActiveInHierarchy());
    game->Advance(game::SoldierStand::SUGGEST_DELAY);
    EXPECT_TRUE(Finger().ActiveInHierarchy());

    // The soldier it starts from moving starts it over; a soldier sent to the range stops it.
    Drag(CellPoint(3), CellPoint(2), 0.2);
    EXPECT_FALSE(Finger().ActiveInHierarchy());
    game->Advance(game::SoldierStand::SUGGEST_DELAY);
    ASSERT_TRUE(Finger().ActiveInHierarchy());
    EXPECT_TRUE(Near(FingerPoint(), CellPoint(2)));
    SendToRange(2, 0.2);
    EXPECT_FALSE(Finger().ActiveInHierarchy());
}

TEST_F(RangeHintTest, AtLevelFiveOrWhileAGuideRunsTheHintDoesNotShow)
{
    for (bool levelFive : {true, false})
    {
        Start();
        if (levelFive)
        {
            Player().SetPlayerCurrentStats(tables.playerData.playerDataArray.at(4));
            ASSERT_EQ(Player().PlayerCurrentStats().playerlevel, 5);
        }
        else
        {
            game::TutorialManager::Get().thereIsTutorialRunning = true;
        }
        Buy();
        Buy();
        SendToRange(0);
        game->Advance(2.0 * game::SoldierStand::SUGGEST_DELAY);
        EXPECT_FALSE(Finger().ActiveInHierarchy()) << (levelFive ? "level 5" : "a guide runs");
    }
}
