// The stand's spots: growth with the player level to nine at their preset places, the pull back,
// the restore of training soldiers from the save, and the range scrolling.

#include "StandFixture.h"
#include "barracks/ShootingRangeController.h"
#include "platform/Camera.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using testsupport::StandFixture;

namespace
{
class StandSpotsTest : public StandFixture
{
protected:
    game::PlayerSaveData Record(int level)
    {
        game::PlayerSaveData d;
        d.playerCurrency = 500.0f;
        d.playerCurrentStats = {level, 100};
        d.incomeMultiplyer = 1.0f;
        d.newSoldierIndex = 1;
        d.soldierPurchaseCountList.assign(30, 0);
        d.lastActiveTime = "03/14/2026 09:30:00"; // saved just now: no time away
        d.tutorialData.isTutorialOn = false;
        return d;
    }
};
} // namespace

TEST_F(StandSpotsTest, EachLevelUpAddsASpotAtItsPresetPlaceUpToNine)
{
    Start(0.0f);
    ASSERT_EQ(Stand().soldierSpotCounter, 3);
    int added = 0;
    auto newSoldierSpotAddedListener = Stand().onNewSoldierSpotAdded.Subscribe([&added] { ++added; });
    const float gold = Player().PlayerCurrency();
    for (int i = 0; i < 8; ++i)
    {
        Player().LevelUpPlayer();
    }
    CollectPopUps();
    Player().SetPlayerCurrency(gold); // the level rewards aside
    EXPECT_EQ(added, 6);
    ASSERT_EQ(Stand().soldierSpots.size(), 9u);
    EXPECT_EQ(Stand().soldierSpotCounter, 9);
    for (std::size_t i = 0; i < 9; ++i)
    {
        const game::SoldierSpot& spot = *Stand().soldierSpots[i];
        EXPECT_EQ(spot.GetNode().localPosition, Stand().presetSoldierStandPos[i]) << i;
        ASSERT_NE(spot.soldierTimerImage, nullptr) << i;
        EXPECT_EQ(eng::RectTransform::Of(spot.soldierTimerImage->GetNode())->anchoredPosition,
                  Stand().presetSoldierTimerPos[i])
            << i;
        EXPECT_FALSE(spot.soldierTimerImage->IsShown()) << i;
    }
    // Every spot is a free, distinct place a soldier can go to.
    for (int i = 0; i < 9; ++i)
    {
        Buy();
    }
    Player().SetPlayerCurrency(1e6f);
    for (int i = 0; i < 9; ++i)
    {
        Buy();
    }
    int training = 0;
    for (int i = 0; i < 9; ++i)
    {
        SendToRange(i, 0.0);
        training += SoldierIn(i) != nullptr && SoldierIn(i)->isTraining ? 1 : 0;
    }
    EXPECT_EQ(training, 9);
    EXPECT_EQ(Stand().SetSoldierToEmptyStand(), nullptr);
}

TEST_F(StandSpotsTest, ASentSoldierWalksUpAndATapOnItsCellCallsItBack)
{
    SetIncome(10.0f, 5.0f);
    Start(1000.0f);
    Buy();
    SendToRange(0, 0.0);
    game::Soldier& soldier = *SoldierIn(0);
    ASSERT_TRUE(soldier.isTraining);
    game::SoldierSpot& spot = *soldier.trainingSpot;
    EXPECT_EQ(&spot, &Spot(0)); // the first free spot
    EXPECT_TRUE(soldier.isWalking);
    ASSERT_NE(soldier.spawned3DPrefab, nullptr);
    EXPECT_TRUE(soldier.spawned3DPrefab->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(soldier.visualImage->color.a, game::Soldier::DIMMED_ALPHA);
    game->Advance(1.0);
    EXPECT_FALSE(soldier.isWalking);
    EXPECT_GE(soldier.spawned3DPrefab->localPosition.z, 0.0f);
    EXPECT_TRUE(spot.soldierTimerImage->IsShown());

    Tap(CellPoint(0));
    EXPECT_FALSE(soldier.isTraining);
    EXPECT_EQ(soldier.trainingSpot, nullptr);
    EXPECT_FALSE(spot.isTaken);
    EXPECT_EQ(spot.soldier, nullptr);
    EXPECT_FALSE(spot.soldierTimerImage->IsShown());
    EXPECT_FLOAT_EQ(spot.soldierTimerImage->Fill(), 0.0f);
    EXPECT_FALSE(soldier.spawned3DPrefab->ActiveSelf()); // kept for the next trip
    EXPECT_FLOAT_EQ(soldier.visualImage->color.a, 1.0f);
    EXPECT_EQ(Stand().soldierTrainingCounter, 0);
    const float before = Gold();
    game->Advance(12.0);
    EXPECT_FLOAT_EQ(Gold(), before); // nothing pays from the grid

    SendToRange(0, 1.0); // and it can go again
    EXPECT_TRUE(soldier.isTraining);
}

TEST_F(StandSpotsTest, ADropOverAFreeSpotTakesItAndOneOverATakenSpotTakesTheFirstFree)
{
    Start(1000.0f);
    Buy();
    Buy();
    const eng::Camera& camera = *Manager().mainCamera->GetComponent<eng::Camera>();
    auto screenOf = [&camera](const game::SoldierSpot& spot)
    {
        const eng::Vec3 p = camera.WorldToScreenPoint(spot.GetNode().Position());
        return eng::Vec2{p.x, p.y};
    };
    const eng::Vec2 overThird = screenOf(Spot(2));
    ASSERT_GT(overThird.y, 1160.0f); // the range view is above the grid
    Drag(CellPoint(0), overThird, 0.0);
    EXPECT_EQ(SoldierIn(0)->trainingSpot, &Spot(2));
    Drag(CellPoint(1), overThird, 0.0);
    EXPECT_EQ(SoldierIn(1)->trainingSpot, &Spot(0));
}

TEST_F(StandSpotsTest, TrainingSoldiersOfTheSaveStandOnTheirSpotsAndPayAgainAfterARestart)
{
    SetIncome(10.0f, 5.0f);
    game::PlayerSaveData d = Record(3); // six cells, five spots
    d.soldierLevelList = {0, 0, 0};
    d.soldierTileIndexList = {0, 2, 5};
    d.soldierTrainingIndex = {2, 5};
    d.soldierTrainingSpot = {4, 1};
    WriteSave(d);
    Start(0.0f);
    ASSERT_EQ(Stand().soldierSpotCounter, 5);
    EXPECT_EQ(Spot(4).soldier, SoldierIn(2));
    EXPECT_EQ(Spot(1).soldier, SoldierIn(5));
    EXPECT_FALSE(SoldierIn(0)->isTraining);
    EXPECT_EQ(Stand().soldierTrainingCounter, 2);
    EXPECT_FALSE(SoldierIn(2)->isWalking);
    EXPECT_EQ(SoldierIn(2)->spawned3DPrefab->localPosition, eng::Vec3{});
    EXPECT_FLOAT_EQ(SoldierIn(2)->visualImage->color.a, game::Soldier::DIMMED_ALPHA);
    const float before = Gold();
    game->Advance(5.5);
    EXPECT_FLOAT_EQ(Gold() - before, 20.0f);

    // The next save records the same cells and spots.
    Data().SavePlayerData();
    Restart(true);
    game->engine.RunFrames(3);
    EXPECT_EQ(Spot(4).soldier, SoldierIn(2));
    EXPECT_EQ(Spot(1).soldier, SoldierIn(5));
}

TEST_F(StandSpotsTest, ASavedSpotThatIsMissingOrTakenLeavesTheSoldierInTheGrid)
{
    game::PlayerSaveData d = Record(1);
    d.soldierLevelList = {0, 0};
    d.soldierTileIndexList = {0, 1};
    d.soldierTrainingIndex = {0, 1};
    d.soldierTrainingSpot = {7, 0};
    WriteSave(d);
    Start(0.0f);
    EXPECT_FALSE(SoldierIn(0)->isTraining);
    EXPECT_TRUE(SoldierIn(1)->isTraining);
    EXPECT_EQ(Stand().soldierTrainingCounter, 1);
}

// The range keeps under the finger: the stand moves on the screen as far as the finger did,
// whether the drag came in few pointer events or many, and stops at its bounds.
TEST_F(StandSpotsTest, TheRangeFollowsTheFingerAndStopsAtItsBounds)
{
    Start(0.0f);
    PastLoadingScreen();
    eng::Node& range = *Stand().shootingRangeTransform;
    eng::Node& stand = Stand().GetNode();
    EXPECT_FLOAT_EQ(range.localPosition.x, -3.0f);
    const eng::Vec3 between = {0.0f, 0.0f, -1.0f}; // between the two rows of spots
    struct Case
    {
        float by; // drag, screen pixels
        int steps;
    };
    for (const Case& c : {Case{-200.0f, 2}, Case{-200.0f, 12}, Case{-37.0f, 5}, Case{150.0f, 3}})
    {
        const float before = ScreenPointOf(stand, between).x;
        game->engine.pointer.QueueDrag({540.0f, 1700.0f}, {540.0f + c.by, 1700.0f}, c.steps);
        game->engine.RunFrames(2);
        EXPECT_NEAR(ScreenPointOf(stand, between).x - before, c.by, 2.0f) << c.by << " in " << c.steps;
    }
    // Far past either end, the range holds there.
    for (int i = 0; i < 6; ++i)
    {
        game->engine.pointer.QueueDrag({1000.0f, 1700.0f}, {80.0f, 1700.0f}, 6);
        game->engine.RunFrames(2);
    }
    EXPECT_FLOAT_EQ(range.localPosition.x, -15.0f);
    game->engine.pointer.QueueDrag({1000.0f, 1700.0f}, {80.0f, 1700.0f}, 6);
    game->engine.RunFrames(2);
    EXPECT_FLOAT_EQ(range.localPosition.x, -15.0f);
    for (int i = 0; i < 6; ++i)
    {
        game->engine.pointer.QueueDrag({80.0f, 1700.0f}, {1000.0f, 1700.0f}, 6);
        game->engine.RunFrames(2);
    }
    EXPECT_FLOAT_EQ(range.localPosition.x, -3.0f);
}

TEST_F(StandSpotsTest, ANewPlayerIsShownTheWayFromTheBestGridSoldierToAFreeSpot)
{
    Start(100000.0f);
    int shown = 0;
    int stopped = 0;
    game::Soldier* pointedAt = nullptr;
    Stand().shootingRangeEncouragement = [&](eng::Vec2, eng::Vec3, game::Soldier* soldier)
    {
        ++shown;
        pointedAt = soldier;
    };
    Stand().stopShootingRangeEncouragement = [&stopped] { ++stopped; };
    Buy();
    Buy();
    Drag(CellPoint(0), CellPoint(1), 0.5); // a second-level soldier in cell 1
    CollectPopUps();
    Buy();
    Buy();
    SendToRange(0, 0.0); // schedules the hint: spots are still free
    EXPECT_GE(stopped, 1);
    game->Advance(4.5);
    EXPECT_EQ(shown, 0);
    game->Advance(1.0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pointedAt, SoldierIn(1));

    // Calling a soldier back schedules it again; a pending hint is dropped when a soldier is sent.
    Tap(CellPoint(0));
    game->Advance(2.0);
    SendToRange(2, 0.0);
    game->Advance(4.0);
    EXPECT_EQ(shown, 1);
    game->Advance(1.5);
    EXPECT_EQ(shown, 2);

    // Past the fourth player level nobody is shown the way any more.
    for (int i = 0; i < 4; ++i)
    {
        Player().LevelUpPlayer();
    }
    Tap(CellPoint(2));
    game->Advance(6.0);
    EXPECT_EQ(shown, 2);
}
