// Away time counted at a cold start stays in the save until its gold is paid: a save in the
// seconds before the hand-over (the player leaves at once) must not drop the absence.

#include "../barracks/StandFixture.h"
#include "economy/AwayEarnings.h"

#include <gtest/gtest.h>

namespace
{

class SaveAwayTimeTest : public testsupport::StandFixture
{
protected:
    static constexpr double AWAY = 5 * 3600.0;
    static constexpr float BOOST_AT_DEPARTURE = 6 * 3600.0f; // an hour of it is left at the start

    void SetUp() override
    {
        StandFixture::SetUp();
        SetIncome(60.0f, 10.0f); // 6 gold a second on the range: 6 a minute away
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
        d.adBoostTimeScaleTimer = BOOST_AT_DEPARTURE;
        d.lastActiveTime = clock->Now().AddSeconds(-AWAY).ToInvariantString();
        d.tutorialData.isTutorialOn = false;
        departure = d.lastActiveTime;
        WriteSave(d);
    }

    // Starts from the save; the grid comes back a frame after the save was read.
    void ColdStart()
    {
        Restart(true);
        game->engine.RunFrames(1);
        ASSERT_NE(SoldierIn(0), nullptr);
        ASSERT_TRUE(SoldierIn(0)->isTraining);
    }

    game::PlayerSaveData Saved()
    {
        auto record = game::ParsePlayerSaveData(*eng::ReadFile(SavePath()), nullptr);
        EXPECT_TRUE(record);
        return record.value_or(game::PlayerSaveData{});
    }

    std::string departure;
};

TEST_F(SaveAwayTimeTest, ASaveBeforeTheAwayGoldIsPaidKeepsTheAbsenceForTheNextStart)
{
    const float awayGold = game::AwayEarnings::Compute(AWAY, 4, BOOST_AT_DEPARTURE, 6.0f, 12.0f).gold;
    ASSERT_GT(awayGold, 1000.0f);

    ColdStart();
    game->Advance(0.5);
    ASSERT_FLOAT_EQ(Gold(), 500.0f) << "the hand-over still waits";
    const float boostLeft = Player().totalAdBoostTimeScaleTimer;
    Data().SavePlayerData(); // the player leaves at once
    EXPECT_EQ(Saved().lastActiveTime, departure) << "the unpaid absence stays in the file";
    EXPECT_NEAR(Saved().adBoostTimeScaleTimer, BOOST_AT_DEPARTURE, 1.0f) << "the boost as it stood at departure";

    ColdStart(); // the next start, at once
    EXPECT_NEAR(Player().totalAdBoostTimeScaleTimer, boostLeft, 1.0f) << "the boost runs down once, not twice";
    game->Advance(3.0);
    EXPECT_NEAR(Gold(), 500.0f + awayGold, 0.5f) << "the absence is paid by the next start";

    // Once paid, a save moves the time on: the next start pays nothing more.
    Data().SavePlayerData();
    EXPECT_EQ(Saved().lastActiveTime, clock->Now().ToInvariantString());
    EXPECT_NEAR(Saved().adBoostTimeScaleTimer, Player().totalAdBoostTimeScaleTimer, 0.01f);
}

} // namespace
