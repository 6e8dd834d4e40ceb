// A soldier standing on a spot with nothing to shoot at waits idle; every target that comes up
// where soldiers may pick it (a new game's first, an unlocked one, the range back after a
// tournament) puts it to work at once, and a soldier still walking to its spot is left alone.

#include "StandFixture.h"
#include "core/Const.h"
#include "targets/Target.h"
#include "targets/TargetManager.h"

#include <algorithm>

namespace
{

using testsupport::StandFixture;

class IdleSoldierTest : public StandFixture
{
protected:
    game::TargetManager& Targets() { return game::TargetManager::Get(); }
    // Runs until the soldier of `cell` stands on its spot (the walk takes under a second).
    void UntilArrived(int cell)
    {
        for (int i = 0; i < 120 && SoldierIn(cell)->isWalking; ++i)
        {
            game->engine.RunFrames(1);
        }
        ASSERT_FALSE(SoldierIn(cell)->isWalking);
    }
    // A soldier on the range aiming at the first target, alone.
    game::Soldier& SoldierOnFirstTarget()
    {
        Start(1000.0f);
        game->Advance(1.1); // the first target stands
        Buy();
        SendToRange(0, 1.0);
        game::Soldier& soldier = *SoldierIn(0);
        EXPECT_EQ(soldier.shootingTarget, Targets().targetExistsList.at(0));
        return soldier;
    }
    static long Aims(const game::Target& target, const game::Soldier& soldier)
    {
        return std::count(target.soldiersTaggeting.begin(), target.soldiersTaggeting.end(), &soldier);
    }
};

TEST_F(IdleSoldierTest, ASoldierOnTheRangeBeforeANewGamesFirstTargetTakesItWhenItStands)
{
    Start(1000.0f);
    // The start-up loading screen holds the taps back past the first target's second: taken away
    // here, so a soldier can stand on the range before it.
    Manager().loadingStartScreenPanel->SetActive(false);
    Buy();
    SendToRange(0, 0.0);
    UntilArrived(0);
    game::Soldier& soldier = *SoldierIn(0);
    ASSERT_TRUE(Targets().targetExistsList.empty()); // arrived before the first target
    ASSERT_TRUE(soldier.isIdle);
    EXPECT_EQ(soldier.GetPreviousAnimationString(), game::Const::SOLDIER_TRIGGER_ANIMATION_CELEBRATION_PARAMTER);

    game->Advance(1.0);
    ASSERT_EQ(Targets().targetExistsList.size(), 1u);
    EXPECT_EQ(soldier.shootingTarget, Targets().targetExistsList.front());
    EXPECT_FALSE(soldier.isIdle);
    EXPECT_EQ(soldier.GetPreviousAnimationString(), soldier.AimTrigger());
}

TEST_F(IdleSoldierTest, AnIdleSoldierTakesATargetUnlockedWhileNoOtherStands)
{
    game::Soldier& soldier = SoldierOnFirstTarget();
    game::Target& first = *Targets().targetExistsList.at(0);
    first.SetHealth(0); // it spins for two seconds before it stands again
    ASSERT_TRUE(soldier.isIdle);

    // The bottle row: its first bottle stands once the row is set up, on the next frame.
    Targets().SpawnTargetPrefab(1);
    game->engine.RunFrames(2);
    ASSERT_FALSE(first.isAlive);
    ASSERT_NE(soldier.shootingTarget, nullptr);
    EXPECT_NE(soldier.shootingTarget, &first);
    EXPECT_TRUE(soldier.shootingTarget->isAlive);
    EXPECT_FALSE(soldier.isIdle);
    EXPECT_EQ(Aims(*soldier.shootingTarget, soldier), 1);
}

TEST_F(IdleSoldierTest, ALoneIdleSoldierTakesTheTargetThatReturnsAfterATournament)
{
    game::Soldier& soldier = SoldierOnFirstTarget();
    game::Target& first = *Targets().targetExistsList.at(0);
    Targets().Instance_shootingTournamentEvent();
    ASSERT_TRUE(soldier.isIdle);
    ASSERT_EQ(soldier.shootingTarget, nullptr);

    Targets().Instance_endShootingTournamentEvent();
    game->Advance(1.1);
    ASSERT_TRUE(first.isAlive);
    EXPECT_EQ(soldier.shootingTarget, &first);
    EXPECT_FALSE(soldier.isIdle);
    EXPECT_EQ(Aims(first, soldier), 1);
}

TEST_F(IdleSoldierTest, ALoneSoldierFollowsTheRangeToTheOtherEnviromentAndBack)
{
    game::Soldier& soldier = SoldierOnFirstTarget();
    game::Target& sign = *Targets().targetExistsList.at(0);
    // The second range is set up on its first visit; afterwards the first one is switched back on.
    for (int enviroment : {2, 0})
    {
        Player().enviromentInUse = enviroment;
        Manager().RaiseChangeEnviromentEvent(enviroment);
        const auto& standing =
            enviroment == 2 ? Targets().spawnedEnviromentTwoTargets : Targets().spawnedEnviromentOneTargets;
        ASSERT_EQ(standing.size(), 1u) << enviroment;
        EXPECT_EQ(soldier.shootingTarget, standing.front()) << enviroment;
        EXPECT_FALSE(soldier.isIdle) << enviroment;
    }
    EXPECT_EQ(soldier.shootingTarget, &sign);
}

TEST_F(IdleSoldierTest, ASoldierWalkingBackOntoTheRangeIgnoresItsOldTargetsFallAndNewTargetsUntilItArrives)
{
    game::Soldier& soldier = SoldierOnFirstTarget();
    game::Target& first = *Targets().targetExistsList.at(0);
    Tap(CellPoint(0));  // called back: it is still listed among the first target's soldiers
    game->Advance(1.0); // the ghost flies home before the soldier can be dragged again
    SendToRange(0, 0.0);
    ASSERT_TRUE(soldier.isWalking);

    first.SetHealth(0);
    Targets().SpawnTargetPrefab(2); // the pop-up man stands for the soldiers at once
    game->engine.RunFrames(2);
    ASSERT_TRUE(soldier.isWalking);
    EXPECT_FALSE(soldier.isIdle);
    EXPECT_EQ(soldier.shootingTarget, nullptr);
    EXPECT_EQ(soldier.GetPreviousAnimationString(), game::Const::SOLDIER_TRIGGER_ANIMATION_RUNNING_PARAMTER);

    UntilArrived(0);
    game::Target& man = *Targets().targetExistsList.at(1);
    EXPECT_EQ(soldier.shootingTarget, &man);
    EXPECT_FALSE(soldier.isIdle);
    EXPECT_EQ(Aims(man, soldier), 1);
    // Once the sign stands again the soldier keeps the man it aims at (which outlasts its shots).
    man.SetHealth(1000000);
    game->Advance(3.0);
    ASSERT_TRUE(first.isAlive);
    EXPECT_EQ(soldier.shootingTarget, &man);
    EXPECT_EQ(Aims(man, soldier), 1);
}

} // namespace
