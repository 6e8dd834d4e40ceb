// Soldiers on the range pay their level's income on their timers: the amounts with the multipliers,
// the period at any frame rate, the filled-range bonus and the tap speed-up.

#include "StandFixture.h"

#include <cmath>
#include <gtest/gtest.h>

using testsupport::StandFixture;

namespace
{
class StandIncomeTest : public StandFixture
{
protected:
    // Starts with one first-level soldier walked onto the range; returns its spot.
    game::SoldierSpot& OneSoldierOnRange(float income, float interval)
    {
        SetIncome(income, interval);
        Start(1000.0f);
        Buy();
        SendToRange(0, 0.0);
        EXPECT_TRUE(SoldierIn(0)->isTraining);
        return *SoldierIn(0)->trainingSpot;
    }
};
} // namespace

TEST_F(StandIncomeTest, PayoutsComeEveryPeriodWithTheAmountOfTheMultipliers)
{
    struct Case
    {
        float income;
        float timeMultiplyer;
        float vip;
        float paid;  // gold per payout
        int payouts; // in 20 s after the walk
    };
    // 7.5 and 4.5 are exact halves: they go to the even neighbour.
    for (const Case& c : {Case{10, 1, 1, 10, 4}, Case{10, 2, 1, 10, 8}, Case{10, 1, 1.5f, 15, 4},
                          Case{5, 1, 1.5f, 8, 4}, Case{3, 1, 1.5f, 4, 4}})
    {
        SetIncome(c.income, 5.0f);
        Start(1000.0f);
        Grid().timeMultiplyer = c.timeMultiplyer;
        Player().vipIncomeMultiplier = c.vip;
        Buy();
        SendToRange(0, 1.0);
        ASSERT_TRUE(SoldierIn(0)->isTraining);
        ASSERT_FALSE(SoldierIn(0)->isWalking);
        const float before = Gold();
        game->Advance(20.0);
        EXPECT_FLOAT_EQ(Gold() - before, c.paid * static_cast<float>(c.payouts))
            << c.income << " x" << c.timeMultiplyer << " vip " << c.vip;
    }
}

TEST_F(StandIncomeTest, ThePeriodIsTheSameAtAnyFrameRateAndAfterALongFrame)
{
    struct Case
    {
        float fps;
        bool longFirstFrame;
    };
    for (const Case& c : {Case{30, false}, Case{60, false}, Case{144, false}, Case{60, true}, Case{144, true}})
    {
        OneSoldierOnRange(10.0f, 5.0f);
        if (c.longFirstFrame)
        {
            game->engine.Frame(0.1f); // the frame right after the drop
        }
        const float step = 1.0f / c.fps;
        for (int k = 0; k < static_cast<int>(std::lround(c.fps)); ++k)
        {
            game->engine.Frame(step); // the walk
        }
        const float before = Gold();
        for (int k = 0; k < static_cast<int>(std::lround(20.0f * c.fps)); ++k)
        {
            game->engine.Frame(step);
        }
        EXPECT_FLOAT_EQ(Gold() - before, 40.0f) << c.fps << " fps, long frame " << c.longFirstFrame;
    }
}

TEST_F(StandIncomeTest, ALongFrameCompletesEveryBarItCovers)
{
    eng::Engine engine;
    auto& timer = engine.Root().CreateChild("Timer").AddComponent<game::SoldierTimer>();
    EXPECT_EQ(timer.AddTime(1.0f / 60.0f, 5.0f, 1.0f), 0);
    timer.SetFill(0.0f);
    EXPECT_EQ(timer.AddTime(12.0f, 5.0f, 1.0f), 2);
    timer.CompleteBar();
    timer.CompleteBar();
    EXPECT_NEAR(timer.Fill(), 0.4f, 1e-5f);
    // A level without a period never pays.
    EXPECT_EQ(timer.AddTime(1.0f, 0.0f, 1.0f), 0);
}

TEST_F(StandIncomeTest, AFullRangeBeyondTheThresholdPaysTenPercentMoreUntilASoldierLeaves)
{
    SetIncome(10.0f, 5.0f);
    Start(100000.0f);
    Manager().counterToGetFullShootingRangeBuff = 3;
    for (int i = 0; i < 4; ++i)
    {
        Buy();
    }
    for (int i = 0; i < 3; ++i)
    {
        SendToRange(i, 0.0);
    }
    // Three of three spots: full, but not beyond the threshold.
    EXPECT_EQ(Stand().soldierTrainingCounter, 3);
    EXPECT_FLOAT_EQ(Player().soldierStandIncomeBonus, 1.0f);

    Player().LevelUpPlayer(); // a fourth spot
    CollectPopUps();
    ASSERT_EQ(Stand().soldierSpotCounter, 4);
    SendToRange(3, 1.0);
    EXPECT_FLOAT_EQ(Player().soldierStandIncomeBonus, 1.1f);
    const float before = Gold();
    game->Advance(5.0); // one payout of each soldier
    EXPECT_FLOAT_EQ(Gold() - before, 4 * 11.0f);

    Tap(CellPoint(3)); // calls that soldier back
    EXPECT_FALSE(SoldierIn(3)->isTraining);
    EXPECT_FLOAT_EQ(Player().soldierStandIncomeBonus, 1.0f);
    EXPECT_FLOAT_EQ(game::SoldierSpot::PayoutGold(10.0f), 10.0f);
}

TEST_F(StandIncomeTest, ATapNearTheEndBringsThePayoutSoonerAndTappingComesBackAtOnce)
{
    game::SoldierSpot& spot = OneSoldierOnRange(10.0f, 5.0f);
    game->Advance(0.6); // arrives
    while (spot.soldierTimerImage->Fill() < 0.93f)
    {
        game->engine.RunFrames(1);
    }
    const float before = Gold();
    Tap(TimerPoint(Stand().SpotIndexOf(&spot)));
    EXPECT_FALSE(spot.clickOK);
    game->Advance(0.2); // without the tap, 0.35 s of the bar were left
    EXPECT_FLOAT_EQ(Gold() - before, 10.0f);
    EXPECT_TRUE(spot.clickOK);
    EXPECT_LT(spot.soldierTimerImage->Fill(), 0.2f);
}

TEST_F(StandIncomeTest, ATapAddsATenthOfTheBarOverHalfASecond)
{
    game::SoldierSpot& spot = OneSoldierOnRange(10.0f, 100.0f);
    game->Advance(0.6);
    const float start = spot.soldierTimerImage->Fill();
    Tap(TimerPoint(Stand().SpotIndexOf(&spot)));
    Tap(TimerPoint(Stand().SpotIndexOf(&spot))); // ignored while the first runs
    game->Advance(1.0);
    EXPECT_TRUE(spot.clickOK);
    const float timeShare = (2.0f / 60.0f * 2.0f + 1.0f) / 100.0f; // what the frames added meanwhile
    EXPECT_NEAR(spot.soldierTimerImage->Fill() - start - timeShare, 0.1f, 0.01f);
}

// A tap on the spot's soldier or on the spot's ring speeds the timer as a tap on the timer does; a
// drag that starts on the soldier scrolls the range and is no tap.
TEST_F(StandIncomeTest, ATapOnTheSpotOrItsSoldierSpeedsItsTimerAndADragDoesNot)
{
    struct Case
    {
        const char* what;
        eng::Vec3 at; // in the spot's space
    };
    for (const Case& c : {Case{"soldier's chest", {0.0f, 0.6f, 0.0f}}, Case{"soldier's head", {0.0f, 1.0f, 0.0f}},
                          Case{"spot's ring", {0.3f, 0.05f, 0.0f}}})
    {
        game::SoldierSpot& spot = OneSoldierOnRange(10.0f, 100.0f);
        game->Advance(0.6); // arrives
        ASSERT_TRUE(spot.soldierTimerImage->IsShown()) << c.what;
        Tap(ScreenPointOf(spot.GetNode(), c.at));
        EXPECT_FALSE(spot.clickOK) << c.what;
        game->Advance(1.0);
        EXPECT_TRUE(spot.clickOK) << c.what;
    }

    game::SoldierSpot& spot = OneSoldierOnRange(10.0f, 100.0f);
    game->Advance(0.6);
    const float rangeX = Stand().shootingRangeTransform->localPosition.x;
    const eng::Vec2 from = ScreenPointOf(spot.GetNode(), {0.0f, 0.6f, 0.0f});
    game->engine.pointer.QueueDrag(from, from - eng::Vec2{300.0f, 0.0f}, 6);
    game->engine.RunFrames(2);
    EXPECT_TRUE(spot.clickOK);
    EXPECT_LT(Stand().shootingRangeTransform->localPosition.x, rangeX);
}

// A tap on the range away from any spot, or on a free spot, speeds nothing.
TEST_F(StandIncomeTest, ATapOnTheRangeBesideTheSpotsSpeedsNothing)
{
    game::SoldierSpot& spot = OneSoldierOnRange(10.0f, 100.0f);
    game->Advance(0.6);
    game::SoldierSpot* free = Stand().SetSoldierToEmptyStand();
    ASSERT_NE(free, nullptr);
    Tap(ScreenPointOf(free->GetNode(), {0.0f, 0.5f, 0.0f}));
    Tap(ScreenPointOf(spot.GetNode(), {0.0f, 0.0f, 6.0f})); // the lanes in front of it
    EXPECT_TRUE(spot.clickOK);
    EXPECT_TRUE(free->clickOK);
}
