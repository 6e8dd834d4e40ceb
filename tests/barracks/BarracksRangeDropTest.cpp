// Releasing a soldier over the range: over a free spot it goes to that spot, elsewhere to the first
// free one, and with every spot taken it bounces back. Training soldiers go back from the grid's
// own refusals still training.

#include "StandFixture.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "core/GameManager.h"
#include "platform/Camera.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using testsupport::StandFixture;

namespace
{
class BarracksRangeDropTest : public StandFixture
{
protected:
    eng::Vec2 SpotPoint(int index)
    {
        const auto* camera = game::GameManager::Get().mainCamera->GetComponent<eng::Camera>();
        const eng::Vec3 at = Spot(index).GetNode().Position() + eng::Vec3{0.0f, 1.0f, 0.0f};
        const eng::Vec3 screen = camera->WorldToScreenPoint(at);
        return {screen.x, screen.y};
    }
};
} // namespace

TEST_F(BarracksRangeDropTest, AReleaseOverAFreeSpotTakesThatSpot)
{
    Start(1000.0f);
    Grid().AddSoldier(0, 0);
    Grid().AddSoldier(1, 1);
    Drag(CellPoint(0), SpotPoint(2));
    ASSERT_TRUE(SoldierIn(0)->isTraining);
    EXPECT_EQ(SoldierIn(0)->trainingSpot, &Spot(2));
    // Over the taken spot the stand picks the first free one.
    Drag(CellPoint(1), SpotPoint(2));
    ASSERT_TRUE(SoldierIn(1)->isTraining);
    EXPECT_EQ(SoldierIn(1)->trainingSpot, &Spot(0));
}

TEST_F(BarracksRangeDropTest, WithEverySpotTakenTheSoldierBouncesBack)
{
    Start(1000.0f);
    for (int i = 0; i < 4; ++i)
    {
        Grid().AddSoldier(i, i);
    }
    for (int i = 0; i < 3; ++i)
    {
        Drag(CellPoint(i), RANGE_POINT);
    }
    Drag(CellPoint(3), SpotPoint(1));
    EXPECT_FALSE(SoldierIn(3)->isTraining);
    EXPECT_FLOAT_EQ(SoldierIn(3)->visualImage->color.a, 1.0f);
    EXPECT_TRUE(SoldierIn(3)->colliderImage->raycastTarget);
}

TEST_F(BarracksRangeDropTest, TrainingSoldiersRefusedByTheGridStayOnTheRange)
{
    Start(1000.0f);
    Grid().AddSoldier(2, 0);
    Grid().AddSoldier(4, 1);
    Drag(CellPoint(0), RANGE_POINT);
    game::Soldier* trainee = SoldierIn(0);
    ASSERT_TRUE(trainee->isTraining);
    struct Case
    {
        const char* what;
        int cell;
    };
    for (const Case& c : {Case{"empty cell", 3}, Case{"other level", 1}, Case{"own cell", 0}})
    {
        // Out over the grid and back, so a drop on the own cell is a drag and not a tap.
        auto& input = game->engine.pointer;
        input.QueueDown(0, CellPoint(0));
        input.QueueMove(0, CellPoint(2));
        input.QueueMove(0, CellPoint(c.cell));
        input.QueueUp(0, CellPoint(c.cell));
        game->engine.RunFrames(2);
        game->Advance(1.0);
        EXPECT_EQ(SoldierIn(0), trainee) << c.what;
        EXPECT_TRUE(trainee->isTraining) << c.what;
        EXPECT_FLOAT_EQ(trainee->visualImage->color.a, game::Soldier::DIMMED_ALPHA) << c.what;
    }
    // A grid soldier cannot swap with a training one either.
    Drag(CellPoint(1), CellPoint(0));
    EXPECT_EQ(SoldierIn(1)->soldierLevel, 4);
    EXPECT_EQ(SoldierIn(0), trainee);
    // A tap calls it back from the range.
    Tap(CellPoint(0));
    game->Advance(1.0);
    EXPECT_FALSE(trainee->isTraining);
    EXPECT_FLOAT_EQ(trainee->visualImage->color.a, 1.0f);
}

TEST_F(BarracksRangeDropTest, MergingOntoATrainingSoldierPullsItBackFirst)
{
    Start(1000.0f);
    Grid().AddSoldier(3, 0);
    Grid().AddSoldier(3, 1);
    Drag(CellPoint(0), RANGE_POINT);
    ASSERT_TRUE(SoldierIn(0)->isTraining);
    const int spotsInUse = Stand().soldierTrainingCounter;
    Drag(CellPoint(1), CellPoint(0));
    ASSERT_NE(SoldierIn(0), nullptr);
    EXPECT_EQ(SoldierIn(0)->soldierLevel, 4);
    EXPECT_FALSE(SoldierIn(0)->isTraining);
    EXPECT_EQ(SoldierIn(1), nullptr);
    EXPECT_EQ(Stand().soldierTrainingCounter, spotsInUse - 1);
    EXPECT_FALSE(Spot(0).isTaken);
}
