// Gold earned on the range while away: the rule itself, the return from the background and the
// cold start from the save, with the cap, the boosted minutes and the thresholds of the hand-over.

#include "economy/AwayEarnings.h"

#include "../barracks/StandFixture.h"
#include "economy/AwayHomePanel.h"

#include <filesystem>
#include <gtest/gtest.h>

using game::AwayEarnings;
using testsupport::StandFixture;

TEST(AwayEarningsRuleTest, MinutesAwayEarnTheRateOfASecondWithBoostedMinutesDoubled)
{
    struct Case
    {
        double seconds;
        int hours;
        float boost;
        float gold; // rate 1 without the boost, 2 with it
        bool capped;
    };
    for (const Case& c : {
             Case{600, 4, 0, 10, false}, Case{5 * 3600, 4, 0, 240, true}, // capped: four hours of minutes
             Case{4 * 3600, 4, 0, 240, true},                             // the cap itself counts as reached
             Case{25 * 3600, 28, 0, 1500, false},                         // a longer cap
             Case{300, 4, 600, 10, false},                                // the boost outlasts the absence
             Case{600, 4, 300, 15, false},                                // 5 boosted minutes and 5 plain ones
             Case{10 * 3600, 4, 5 * 3600, 540, true},                     // boosted minutes are not cut to the cap
             Case{-3600, 4, 0, 0, false},                                 // a clock moved backwards: no time away
         })
    {
        const AwayEarnings away = AwayEarnings::Compute(c.seconds, c.hours, c.boost, 1.0f, 2.0f);
        EXPECT_FLOAT_EQ(away.gold, c.gold) << c.seconds << " s, boost " << c.boost;
        EXPECT_EQ(away.capped, c.capped) << c.seconds;
    }
}

namespace
{
// One soldier on the range earns 6 gold a second: 6 gold a minute away.
constexpr float RATE = 6.0f;

struct HandOver
{
    double seconds;
    float boost;        // fire-rate boost left at departure
    float gold;         // the away gold
    double arrives;     // seconds after the return when it is on the balance
    bool loadingScreen; // shown for a long absence
};

class AwayEarningsTest : public StandFixture
{
protected:
    void SetUp() override
    {
        StandFixture::SetUp();
        SetIncome(60.0f, 10.0f);
    }
    game::PlayerSaveData Record(double secondsAgo)
    {
        game::PlayerSaveData d;
        d.playerCurrency = 500.0f;
        d.playerCurrentStats = {1, 100};
        d.incomeMultiplyer = 1.0f;
        d.newSoldierIndex = 1;
        d.soldierPurchaseCountList.assign(30, 0);
        d.soldierLevelList = {0};
        d.soldierTileIndexList = {0};
        d.soldierTrainingIndex = {0};
        d.soldierTrainingSpot = {0};
        d.lastActiveTime = clock->Now().AddSeconds(-secondsAgo).ToInvariantString();
        d.tutorialData.isTutorialOn = false;
        return d;
    }
    // A fire-rate boost of `seconds` counting down, as a watched advertisement starts one.
    void StartBoost(float seconds)
    {
        Player().totalAdBoostTimeScaleTimer = seconds - Manager().adboostDuration;
        Player().GainAdTimeBoost();
    }
    // Follows the balance after the return: nothing before `arrives`, the gold from then on.
    // At a cold start the start-up loading screen is up anyway: only a return can show the long
    // absence's own.
    void ExpectHandOver(const HandOver& c, float before, bool returning)
    {
        game->engine.RunFrames(2);
        if (returning)
        {
            EXPECT_EQ(Manager().loadingStartScreenPanel->ActiveSelf(), c.loadingScreen) << c.seconds;
        }
        const double early = c.arrives - 0.3;
        if (early > 0.0)
        {
            game->Advance(early);
            EXPECT_FLOAT_EQ(Gold(), before) << c.seconds << " s: too early";
        }
        game->Advance(0.6);
        EXPECT_NEAR(Gold() - before, c.gold, 0.01f) << c.seconds << " s, boost " << c.boost;
    }
};
} // namespace

TEST_F(AwayEarningsTest, ReturnFromTheBackgroundPaysTheRuleAfterTheThresholds)
{
    for (const HandOver& c : {
             HandOver{60, 0, 6, 0.0, false},    // a minute: straight to the balance
             HandOver{61, 0, 6.1f, 1.0, false}, // longer: through the away panel a second later
             HandOver{120, 0, 12, 1.0, false},
             HandOver{121, 0, 12.1f, 2.0, true}, // longer still: the loading screen and a wait first
             HandOver{5 * 3600, 0, 240 * RATE, 2.0, true},
             HandOver{300, 600, 5 * 2 * RATE, 2.0, true},
             HandOver{600, 300, 5 * 2 * RATE + 5 * RATE, 2.0, true},
         })
    {
        std::filesystem::remove(SavePath()); // each case starts a new game
        Start(1000.0f);
        Buy();
        SendToRange(0, 1.5); // past the start-up loading screen
        ASSERT_FLOAT_EQ(Stand().TrainingIncomeRate(1.0f), RATE);
        Player().totalAdBoostTimeScaleTimer = c.boost;
        game->engine.SetFocus(false); // saves
        clock->Advance(c.seconds);
        const float before = Gold();
        game->engine.SetFocus(true);
        ExpectHandOver(c, before, true);
    }
}

TEST_F(AwayEarningsTest, ReturnAdvancesTheBoostAndBringsGiftBoxesForTheAbsence)
{
    Start(1000.0f);
    Buy();
    SendToRange(0, 1.0);
    Player().totalAdBoostTimeScaleTimer = 900.0f;
    Player().adBoostedTimeScaleMultiplyer = 2.0f;
    game->engine.SetFocus(false);
    const double period = Manager().specialEventTimeInterval.y;
    clock->Advance(2.0 * period + 1.0);
    game->engine.SetFocus(true);
    game->engine.RunFrames(1);
    EXPECT_NEAR(Player().totalAdBoostTimeScaleTimer, 900.0f - static_cast<float>(2.0 * period + 1.0), 0.1f);
    int boxes = 0;
    for (int i = 0; i < 4; ++i)
    {
        boxes += dynamic_cast<game::GiftBox*>(Cell(i).itemInPlace) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(boxes, 2);
}

// The window keeps running frames while it has no focus: the range earns in them and the boost
// runs down in them, so the return must not pay those minutes again nor take them off the boost.
TEST_F(AwayEarningsTest, FocusLostWhileFramesKeepRunningIsNoTimeAway)
{
    clock = std::make_shared<eng::ManualClock>(clock->Now(), true); // wall time passes with the frames
    struct Outcome
    {
        float gold;
        float boost;
    };
    auto play = [this](bool loseFocus)
    {
        std::filesystem::remove(SavePath());
        Start(1000.0f);
        Buy();
        SendToRange(0, 1.5);
        StartBoost(299.5f);
        if (loseFocus)
        {
            game->engine.SetFocus(false);
        }
        game->Advance(120.0);
        if (loseFocus)
        {
            game->engine.SetFocus(true);
        }
        game->Advance(3.0);
        return Outcome{Gold(), Player().totalAdBoostTimeScaleTimer};
    };
    const Outcome focused = play(false);
    const Outcome unfocused = play(true);
    EXPECT_NEAR(unfocused.boost, 176.5f, 0.05f);
    EXPECT_FLOAT_EQ(unfocused.boost, focused.boost);
    EXPECT_FLOAT_EQ(unfocused.gold, focused.gold); // no away gold on top of the range's own
    EXPECT_FALSE(Manager().awayPanel->GetNode().ActiveSelf());
}

// A process suspended for an hour runs no frames: the hour is time away, the frames around it are
// not. The first frame after the pause is clamped to the engine's longest frame.
TEST_F(AwayEarningsTest, AnHourSuspendedIsPaidAndTakenOffTheBoostOnce)
{
    clock = std::make_shared<eng::ManualClock>(clock->Now(), true);
    Start(1000.0f);
    Buy();
    SendToRange(0, 1.5);
    StartBoost(5000.0f);
    game->engine.SetFocus(false);
    game->Advance(10.0);         // frames while the window is in the background
    clock->Advance(3600.0);      // suspended
    game->engine.SetFocus(true); // the window's events come first
    game->engine.Frame(3600.0f); // then the first frame back, clamped
    EXPECT_NEAR(Player().totalAdBoostTimeScaleTimer, 5000.0f - 10.0f - 3600.0f - 0.1f, 0.05f);
    game->Advance(2.5); // the loading screen's second, then the panel's
    ASSERT_TRUE(Manager().awayPanel->GetNode().ActiveSelf());
    EXPECT_NEAR(Manager().awayPanel->ShownGold(), 60.0f * 2.0f * RATE, 0.01f); // sixty boosted minutes

    // A second return with no departure in between pays nothing.
    Manager().awayPanel->GetNode().SetActive(false);
    game->engine.SetFocus(true);
    game->Advance(3.0);
    EXPECT_FALSE(Manager().awayPanel->GetNode().ActiveSelf());
}

TEST_F(AwayEarningsTest, ABackwardsClockIsNoTimeAway)
{
    Start(1000.0f);
    Buy();
    SendToRange(0, 1.0);
    game->engine.SetFocus(false);
    clock->Advance(-7200.0);
    const float before = Gold();
    game->engine.SetFocus(true);
    game->Advance(3.0);
    EXPECT_FLOAT_EQ(Gold(), before);
}

TEST_F(AwayEarningsTest, ColdStartPaysTheSoldiersOfTheSaveForTheTimeSinceItWasWritten)
{
    for (const HandOver& c : {
             HandOver{60, 0, 6, 0.0, false}, HandOver{121, 0, 12.1f, 2.0, true},
             HandOver{5 * 3600, 0, 240 * RATE, 2.0, true}, HandOver{300, 600, 5 * 2 * RATE, 2.0, true},
             HandOver{600, 300, 5 * 2 * RATE + 5 * RATE, 2.0, true},
             HandOver{-3600, 0, 0, 2.0, false}, // saved in the future: the clock went back
         })
    {
        game::PlayerSaveData d = Record(c.seconds);
        d.adBoostTimeScaleTimer = c.boost;
        WriteSave(d);
        Build(true);
        game->engine.RunFrames(1); // the grid comes back a frame after the save was read
        ASSERT_NE(SoldierIn(0), nullptr);
        ASSERT_TRUE(SoldierIn(0)->isTraining);
        ExpectHandOver(c, 500.0f, false);
    }
}

TEST_F(AwayEarningsTest, ColdStartWithoutSoldiersOnTheRangePaysNothingAndALongerCapHolds)
{
    game::PlayerSaveData d = Record(5 * 3600);
    d.soldierTrainingIndex.clear();
    d.soldierTrainingSpot.clear();
    WriteSave(d);
    Build(true);
    game->Advance(3.0);
    EXPECT_FLOAT_EQ(Gold(), 500.0f);

    d = Record(25 * 3600);
    d.playerVIPLevel = 3; // a 28-hour cap
    WriteSave(d);
    Build(true);
    game->engine.RunFrames(2);
    ASSERT_EQ(Player().maxAwayHour, 28);
    const float rate = Stand().TrainingIncomeRate(1.0f);
    game->Advance(3.0);
    EXPECT_NEAR(Gold() - 500.0f, 25 * 60 * rate, 0.5f);
}

TEST_F(AwayEarningsTest, HoursAwayAndAMinuteOfPlayEndWithTheAwayGoldPlusThePayouts)
{
    game::PlayerSaveData d = Record(3 * 3600);
    d.soldierLevelList = {0, 0, 0};
    d.soldierTileIndexList = {0, 1, 3};
    d.soldierTrainingIndex = {0, 3};
    d.soldierTrainingSpot = {2, 0};
    WriteSave(d);
    Build(true);
    game->Advance(65.0);
    // Two soldiers: 180 minutes at 12 gold a minute, then six payouts of 60 each.
    EXPECT_FLOAT_EQ(Gold(), 500.0f + 180.0f * 2 * RATE + 2 * 6 * 60.0f);
}
