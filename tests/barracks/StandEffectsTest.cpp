// What the stand shows around the payouts: the boost particle with the fire-rate boost, the spot
// floors of the range environment, and the tournament's hidden timers and forced shots.

#include "StandFixture.h"
#include "platform/ParticleSystem.h"

#include <gtest/gtest.h>

using testsupport::StandFixture;

TEST_F(StandFixture, TheBoostParticleLoopsOnOccupiedSpotsWhileTheFireRateBoostRuns)
{
    SetIncome(10.0f, 5.0f);
    Start(1000.0f);
    Buy();
    SendToRange(0, 1.0);
    eng::ParticleSystem& onSoldier = *SoldierIn(0)->trainingSpot->particleSoldierBoost;
    eng::ParticleSystem& onEmpty = *Spot(2).particleSoldierBoost;
    Player().GainAdTimeBoost();
    EXPECT_TRUE(onSoldier.main.loop);
    EXPECT_TRUE(onSoldier.IsPlaying());
    EXPECT_FALSE(onEmpty.main.loop);
    // The boost halves the period.
    const float before = Gold();
    game->Advance(10.0);
    EXPECT_FLOAT_EQ(Gold() - before, 40.0f);
    game->Advance(Manager().adboostDuration);
    EXPECT_FLOAT_EQ(Player().adBoostedTimeScaleMultiplyer, 1.0f);
    EXPECT_FALSE(onSoldier.main.loop);
}

TEST_F(StandFixture, SpotFloorsFollowTheRangeEnviromentIncludingSpotsAddedLater)
{
    Start(0.0f);
    struct Case
    {
        int enviroment;
        bool first; // the first environment's floor shows
    };
    for (const Case& c : {Case{2, false}, Case{3, false}, Case{1, true}, Case{2, false}, Case{0, true}})
    {
        Manager().RaiseChangeEnviromentEvent(c.enviroment);
        for (game::SoldierSpot* spot : Stand().soldierSpots)
        {
            EXPECT_EQ(spot->enviroment1Platform->ActiveSelf(), c.first) << c.enviroment;
            EXPECT_EQ(spot->enviroment2Platform->ActiveSelf(), !c.first) << c.enviroment;
        }
    }
    Player().enviromentInUse = 2;
    Player().LevelUpPlayer();
    EXPECT_TRUE(Stand().soldierSpots.back()->enviroment2Platform->ActiveSelf());
}

TEST_F(StandFixture, DuringATournamentTimersHideAndPayoutsGoOnWithoutTextWhileShotsAreForced)
{
    SetIncome(10.0f, 5.0f);
    Start(1000.0f);
    game->Advance(3.0); // the first target stands up
    Buy();
    SendToRange(0, 1.0);
    game::SoldierSpot& spot = *SoldierIn(0)->trainingSpot;
    ASSERT_NE(SoldierIn(0)->shootingTarget, nullptr); // a target was up on arrival
    Stand().Instance_startShootingTournamentEvent();
    EXPECT_FALSE(Stand().soldierTimerPanelTransform->ActiveSelf());
    const float before = Gold();
    game->Advance(5.0);
    EXPECT_FLOAT_EQ(Gold() - before, 10.0f);

    spot.TriggerForceShoot(true);
    EXPECT_EQ(SoldierIn(0)->GetPreviousAnimationString(), "ForceShoot"); // a standing spot
    EXPECT_TRUE(spot.particleSoldierBoost->main.loop);
    spot.TriggerForceShoot(true); // a second press keeps the loop for a tenth of a second
    game->Advance(0.2);
    EXPECT_FALSE(spot.particleSoldierBoost->main.loop);
    Spot(2).TriggerForceShoot(true); // an empty spot does nothing

    Stand().Instance_endShootingTournamentEvent();
    EXPECT_TRUE(Stand().soldierTimerPanelTransform->ActiveSelf());
}
