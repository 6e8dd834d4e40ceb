// The daily tournament as it is played: the ladder's rows and its 10:00 reset, a round's gold and
// its single end of shooting, the rank kept through a reset, the reward panel, and a whole round
// played through the pointer from the top panel's button to the reward panel's Next.

#include "../barracks/StandFixture.h"
#include "economy/TopPanel.h"
#include "events/DailyTournamentPanel.h"
#include "events/SpecialEventManager.h"
#include "events/TournamentMergePanel.h"
#include "events/TournamentRewardPanel.h"
#include "platform/kits/Kits.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "targets/TournamentTarget.h"

#include <gtest/gtest.h>

namespace
{

using game::TournamentRankState;

class TournamentTest : public testsupport::StandFixture
{
protected:
    void SetUp() override
    {
        StandFixture::SetUp();
        // One hit fells a target; 5 targets at rank 0 paying 0.5 and 10 times a prize base of 100.
        tables.gameData.prizeData.at(0) = 100;
        tables.tournament.rankTargetCounts.at(0) = 5;
        tables.tournament.tournamentTargetHealthList.at(0) = 1;
        tables.tournament.tournamentTargetMultiplierList.at(0) = 0.5f;
        tables.tournament.tournamentClearMultiplierList.at(0) = 10.0f;
        tables.tournament.rankTargetCounts.at(1) = 5;
        tables.tournament.tournamentTargetHealthList.at(1) = 1;
        tables.tournament.tournamentTargetMultiplierList.at(1) = 1.0f;
        tables.tournament.tournamentClearMultiplierList.at(1) = 20.0f;
        tables.gameManager.tournamentDuration = 30.0f;
    }

    game::SpecialEventManager& Events() { return game::SpecialEventManager::Get(); }
    game::TopPanel& Top() { return *Manager().topPanel; }
    game::DailyTournamentPanel& Ladder()
    {
        return *game::GameManager::Get().GetNode().Parent()->GetComponentInChildren<game::DailyTournamentPanel>(true);
    }
    game::TournamentRewardPanel& Reward()
    {
        return *game::GameManager::Get().GetNode().Parent()->GetComponentInChildren<game::TournamentRewardPanel>(true);
    }
    std::vector<TournamentRankState> Rows()
    {
        std::vector<TournamentRankState> states;
        for (const game::TournamentRank* row : Ladder().tournamentRankList)
        {
            states.push_back(row->State());
        }
        return states;
    }
    static std::vector<TournamentRankState> Ladder(int cleared, int ranks = 5)
    {
        std::vector<TournamentRankState> states;
        for (int i = 0; i < ranks; ++i)
        {
            states.push_back(i < cleared    ? TournamentRankState::cleared
                             : i == cleared ? TournamentRankState::unlocked
                                            : TournamentRankState::locked);
        }
        return states;
    }
    game::PlayerSaveData SaveAt(int level, int maxRankCleared, eng::DateTime lastActive)
    {
        game::PlayerSaveData save;
        save.playerCurrency = 500.0f;
        save.playerCurrentStats = tables.playerData.playerDataArray.at(static_cast<std::size_t>(level - 1));
        save.newSoldierIndex = 1;
        save.incomeMultiplyer = 1.0f;
        save.maxRankCleared = maxRankCleared;
        save.lastActiveTime = lastActive.ToInvariantString();
        return save;
    }
    // Fells `count` standing targets of the round as hits would.
    void Fell(int count)
    {
        for (int i = 0; i < count && !Events().tournamentTargets.empty(); ++i)
        {
            Events().tournamentTargets.front()->SetHealth(0);
        }
    }
    static eng::Vec2 PointOfNode(const eng::Node& node) { return eng::RectTransform::Of(node)->ScreenCenter(); }
    eng::Vec2 PointOf(const eng::Node& node) { return PointOfNode(node); }
    eng::Vec2 PointOf(const eng::Button* button) { return PointOf(button->GetNode()); }
};

TEST_F(TournamentTest, ARoundPaysPerTargetDownAndTheClearBonusOnceAndOnlyAClearRaisesTheRank)
{
    // Rank 0: 5 targets, 0.5 and 10 times a prize base of 100, no soldier earning meanwhile.
    struct Case
    {
        int felled;
        float gold;
        int rankAfter;
    };
    for (const Case& c : {Case{3, 150.0f, 0}, Case{5, 1250.0f, 1}})
    {
        Start(1000.0f);
        std::vector<std::pair<bool, float>> ends;
        auto watch = Events().preEndShootingTournamentEvent.Subscribe([&](bool cleared, float gold)
                                                                      { ends.emplace_back(cleared, gold); });
        ASSERT_TRUE(Events().StartTournament(0));
        game->Advance(5.5); // the range taken over, the targets up, the countdown run
        ASSERT_EQ(Events().tournamentTargets.size(), 5u);
        ASSERT_TRUE(Events().ShootingOpen());
        Fell(c.felled);
        game->Advance(31.0);
        ASSERT_EQ(ends.size(), 1u) << c.felled;
        EXPECT_EQ(ends[0].first, c.felled == 5);
        EXPECT_FLOAT_EQ(ends[0].second, c.gold);
        EXPECT_FLOAT_EQ(Gold(), 1000.0f + c.gold);
        EXPECT_EQ(Player().maxRankCleared, c.rankAfter);

        // A hit landing after the end of shooting changes nothing: no second pay, no rank.
        Fell(5);
        EXPECT_EQ(ends.size(), 1u);
        EXPECT_FLOAT_EQ(Gold(), 1000.0f + c.gold);
        EXPECT_EQ(Player().maxRankCleared, c.rankAfter);
        Events().EndShootingTournamentEvent();
        EXPECT_FALSE(Events().isTournamentOn);
        Restart();
    }
}

TEST_F(TournamentTest, ARoundKeepsItsRankThroughATenOClockResetAndRaisesNoRankTheResetDropped)
{
    Start(1000.0f);
    Player().maxRankCleared = 1;
    ASSERT_TRUE(Events().StartTournament(1));
    game->Advance(5.5);
    Player().maxRankCleared = 0; // the ladder turned over during the round
    Fell(5);
    // Rank 1's tuning: 5 × 1 × 100 + 20 × 100.
    EXPECT_FLOAT_EQ(Gold(), 1000.0f + 2500.0f);
    EXPECT_EQ(Player().maxRankCleared, 0);
    // No rank past the ladder is ever started.
    Events().EndShootingTournamentEvent();
    EXPECT_FALSE(Events().StartTournament(Ladder().RankCount()));
}

TEST_F(TournamentTest, TheLadderTurnsAtTenOClockNotAtMidnight)
{
    struct Case
    {
        const char* what;
        eng::DateTime saved;
        eng::DateTime started;
        int cleared;
    };
    const Case cases[] = {
        {"yesterday 23:00, today 08:00", eng::DateTime::FromCivil(2026, 3, 13, 23),
         eng::DateTime::FromCivil(2026, 3, 14, 8), 2},
        {"today 07:00, today 09:00", eng::DateTime::FromCivil(2026, 3, 14, 7), eng::DateTime::FromCivil(2026, 3, 14, 9),
         2},
        {"yesterday 23:00, today 10:00", eng::DateTime::FromCivil(2026, 3, 13, 23),
         eng::DateTime::FromCivil(2026, 3, 14, 10), 0},
        {"two days ago, today 08:00", eng::DateTime::FromCivil(2026, 3, 12, 20),
         eng::DateTime::FromCivil(2026, 3, 14, 8), 0},
    };
    for (const Case& c : cases)
    {
        WriteSave(SaveAt(6, 2, c.saved));
        clock->Set(c.started);
        Start(0.0f);
        EXPECT_EQ(Player().maxRankCleared, c.cleared) << c.what;
        EXPECT_EQ(Rows(), Ladder(c.cleared)) << c.what;
        Restart();
    }
}

TEST_F(TournamentTest, TheCountdownResetsTheLadderOnceAtTenEvenWhenAFrameLandsPastItThenAimsADayLater)
{
    // Yesterday's two ranks, kept until 10:00.
    WriteSave(SaveAt(6, 2, eng::DateTime::FromCivil(2026, 3, 13, 23)));
    clock->Set(eng::DateTime::FromCivil(2026, 3, 14, 9, 59, 50.0));
    Start(0.0f);
    ASSERT_EQ(Rows(), Ladder(2));
    game->engine.RunFrames(2);
    EXPECT_EQ(Ladder().timerText->text, "00:00:10");

    clock->Set(eng::DateTime::FromCivil(2026, 3, 14, 9, 59, 59.5));
    game->engine.RunFrames(1);
    EXPECT_EQ(Player().maxRankCleared, 0);
    EXPECT_EQ(Rows(), Ladder(0));
    EXPECT_EQ(Ladder().CountdownTarget(), eng::DateTime::FromCivil(2026, 3, 15, 10));

    // Ranks cleared after the reset stay: it does not fire again in the same second.
    Player().maxRankCleared = 1;
    clock->Set(eng::DateTime::FromCivil(2026, 3, 14, 10, 0, 0.4));
    game->engine.RunFrames(3);
    EXPECT_EQ(Player().maxRankCleared, 1);
    EXPECT_EQ(Ladder().timerText->text, "23:59:59");

    // A game that was away across the next 10:00 (no frame in the last second) still resets.
    clock->Set(eng::DateTime::FromCivil(2026, 3, 15, 10, 5));
    game->engine.RunFrames(1);
    EXPECT_EQ(Player().maxRankCleared, 0);
    EXPECT_EQ(Ladder().CountdownTarget(), eng::DateTime::FromCivil(2026, 3, 16, 10));
}

TEST_F(TournamentTest, PrizesFollowTheBestSoldierWithoutChangingTheRowsStates)
{
    tables.gameData.prizeData.at(1) = 300;
    WriteSave(SaveAt(6, 1, eng::DateTime::FromCivil(2026, 3, 14, 9)));
    Start(0.0f);
    ASSERT_EQ(Ladder().tournamentRankList.size(), 5u);
    EXPECT_EQ(Ladder().tournamentRankList[1]->rewardText->text, "<sprite=0> 2,000"); // 20 × 100
    Buy();
    Buy();
    ASSERT_EQ(Grid().soldierList.size(), 2u);
    auto cellOf = [](const game::Soldier* soldier) { return PointOfNode(soldier->ownTile->GetNode()); };
    Drag(cellOf(Grid().soldierList[0]), cellOf(Grid().soldierList[1])); // a level-2 soldier: a new type
    ASSERT_EQ(Grid().newSoldierIndex, 2);
    EXPECT_EQ(Ladder().tournamentRankList[1]->rewardText->text, "<sprite=0> 6,000"); // 20 × 300
    EXPECT_EQ(Rows(), Ladder(1));
}

TEST_F(TournamentTest, ASoldierArrivingAfterTheShootingEndedTakesARangeTargetOnceTheRangeIsBack)
{
    Start(1000.0f);
    Buy();
    ASSERT_TRUE(Events().StartTournament(0));
    game->Advance(1.0 + 4.0 + 30.5); // the bought soldier walked up; the time ran out
    ASSERT_TRUE(Events().ShootingOver());
    // One more soldier reaches its spot while the reward panel is up.
    Grid().AddSoldier(0, 1);
    game::Soldier* late = SoldierIn(1);
    ASSERT_NE(late, nullptr);
    late->SendToTrainingGround(Stand().SetSoldierToEmptyStand());
    game->Advance(3.0);
    ASSERT_TRUE(late->isTraining);
    EXPECT_EQ(late->ShootingTarget(), nullptr);

    Events().EndShootingTournamentEvent();
    game->Advance(2.0); // the range comes back after a second
    ASSERT_NE(late->ShootingTarget(), nullptr);
    EXPECT_EQ(dynamic_cast<game::TournamentTarget*>(late->ShootingTarget()), nullptr);
    EXPECT_NE(SoldierIn(0)->ShootingTarget(), nullptr);
}

TEST_F(TournamentTest, AWholeRoundPlayedByTapsFromTheTopPanelToTheRewardPanel)
{
    WriteSave(SaveAt(6, 0, eng::DateTime::FromCivil(2026, 3, 14, 9)));
    Start(5000.0f);
    for (int i = 0; i < 3; ++i)
    {
        Buy();
        SendToRange(i, 3.0);
    }
    ASSERT_TRUE(Top().TournamentButtonShown());
    ASSERT_TRUE(Top().IsLit());

    Tap(PointOf(Top().shootingTournamentEventButton));
    game->Advance(0.6);
    ASSERT_TRUE(Ladder().IsOpen());
    ASSERT_TRUE(Ladder().playButton->GetNode().ActiveInHierarchy());
    Tap(PointOf(Ladder().playButton));
    ASSERT_TRUE(Events().isTournamentOn);
    game->Advance(0.6);
    EXPECT_FALSE(Ladder().IsOpen());

    game->Advance(5.0);
    ASSERT_TRUE(Events().ShootingOpen());
    const float goldAtStart = Gold();
    for (int taps = 0; taps < 200 && !Events().ShootingOver(); ++taps)
    {
        Tap(PointOf(Events().tournamentShootButton));
        game->Advance(0.1);
    }
    ASSERT_TRUE(Events().ShootingOver());
    EXPECT_TRUE(Events().tournamentTargets.empty()) << "a fast finger with three soldiers clears rank 0";
    EXPECT_EQ(Player().maxRankCleared, 1);
    EXPECT_GE(Gold() - goldAtStart, 1250.0f);

    // The banner, the hand-over, the count-up, then the buttons.
    game->Advance(5.0);
    game::TournamentRewardPanel& reward = Reward();
    EXPECT_FALSE(reward.Counting());
    EXPECT_EQ(reward.rewardText->text.rfind("<sprite=0> ", 0), 0u);
    ASSERT_TRUE(Player().firstEverTournament);
    Tap(PointOf(reward.nextButton));
    EXPECT_FALSE(Events().isTournamentOn);
    EXPECT_FALSE(Player().firstEverTournament) << "the first Next shows no interstitial and clears the flag";
    game->Advance(2.0);
    EXPECT_EQ(Rows(), Ladder(1));
    EXPECT_FALSE(Top().IsLit()) << "the wait between rounds runs";
}

TEST_F(TournamentTest, AWatchedDoublingPaysTheRoundsGoldOnceMoreAndEndsTheTournamentOnce)
{
    Start(1000.0f);
    int ends = 0;
    auto watch = Events().endShootingTournamentEvent.Subscribe([&] { ++ends; });
    ASSERT_TRUE(Events().StartTournament(0));
    game->Advance(5.5);
    Fell(5); // cleared: 1250 paid at once
    game->Advance(5.0);
    game::TournamentRewardPanel& reward = Reward();
    ASSERT_FALSE(reward.Counting());
    ASSERT_FLOAT_EQ(Gold(), 2250.0f);

    Tap(PointOf(reward.adsButton));
    eng::DesktopAdsKit& ads = *game->kits->DesktopAds();
    ASSERT_TRUE(ads.Overlay().visible);
    for (int i = 0; i < 60 * 10 && !ads.Overlay().canClose; ++i)
    {
        game->engine.RunFrames(1);
    }
    ASSERT_TRUE(ads.PressClose());
    game->Advance(3.0); // both halves of the coin flight
    EXPECT_FLOAT_EQ(Gold(), 2250.0f + 1250.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Events().isTournamentOn);
    EXPECT_FALSE(Player().firstEverTournament);
    // The panel is back to its closed look: nothing more to press.
    Events().EndShootingTournamentEvent();
    EXPECT_EQ(ends, 1);
}

} // namespace
