// The top panel shows what the game holds: the gold, the level and its bar, the gold per second of
// the soldiers on the range with every factor, the VIP badge; and it keeps the wait between
// tournament rounds across a restart and a stay in the background.

#include "economy/TopPanel.h"

#include "../barracks/StandFixture.h"
#include "core/Util.h"
#include "economy/AwayHomePanel.h"
#include "economy/CoinAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace
{

class TopPanelTest : public testsupport::StandFixture
{
protected:
    game::TopPanel& Top() { return *game::GameManager::Get().topPanel; }
    const std::string& CoinText() { return Top().coinText->text; }
    const std::string& RateText() { return Top().coinPerSecondText->text; }

    // A ladder of `ranks` ranks that records what the top panel asks of it.
    void LinkLadder(int ranks)
    {
        Top().tournament.openTournamentPanel = [this] { ++opened; };
        Top().tournament.setPlayButtonState = [this](bool shown) { playShown = shown; };
        Top().tournament.rankCount = [ranks] { return ranks; };
    }
    game::PlayerSaveData SaveAtLevel(int level, float tournamentTimer, eng::DateTime lastActive)
    {
        game::PlayerSaveData save;
        save.playerCurrency = 500.0f;
        save.playerCurrentStats = tables.playerData.playerDataArray.at(static_cast<std::size_t>(level - 1));
        save.newSoldierIndex = 1;
        save.incomeMultiplyer = 1.0f;
        save.tournamentTimer = tournamentTimer;
        save.lastActiveTime = lastActive.ToInvariantString();
        return save;
    }

    int opened = 0;
    bool playShown = false;
};

TEST_F(TopPanelTest, GoldLevelAndRateFollowTheGame)
{
    SetIncome(10.0f, 5.0f);
    Start(1000.0f);
    EXPECT_EQ(CoinText(), "<sprite=0> " + game::Util::ChangeBigNumberToString(1000.0f));
    EXPECT_EQ(RateText(), "0 /s");
    EXPECT_EQ(Top().playerLevelText->text, std::to_string(Player().PlayerCurrentStats().playerlevel));

    // A soldier on the range: its 10 gold every 5 s, times every income factor.
    Buy();
    SendToRange(0, 1.0);
    ASSERT_TRUE(SoldierIn(0)->isTraining);
    EXPECT_FLOAT_EQ(Top().originalGoldPerSec, 2.0f);
    EXPECT_EQ(RateText(), "2 /s");
    Player().SetPlayerVIP(2); // x4
    EXPECT_FLOAT_EQ(Top().goldPerSec, 8.0f);
    EXPECT_EQ(RateText(), "8 /s");
    EXPECT_TRUE(Top().badgeImage->GetNode().ActiveSelf());
    EXPECT_EQ(Top().badgeImage->sprite, Top().playerRankSprite.at(2));
    Grid().IncreaseTimeMultiplyer();
    EXPECT_FLOAT_EQ(Top().goldPerSec, 8.0f * Grid().timeMultiplyer);

    // The balance the payouts leave, as the player sees it.
    game->Advance(12.0);
    EXPECT_EQ(CoinText(), "<sprite=0> " + game::Util::ChangeBigNumberToString(Player().PlayerCurrency()));
    EXPECT_FLOAT_EQ(Top().oldNumber, Player().PlayerCurrency());

    // Called back from the range (a tap on its cell): nothing earns.
    Tap(CellPoint(0));
    game->Advance(1.0);
    ASSERT_FALSE(SoldierIn(0)->isTraining);
    EXPECT_EQ(RateText(), "0 /s");
}

TEST_F(TopPanelTest, TheLevelBarFillsToTheShareAndRestartsWithTheRemainderOnALevelUp)
{
    Start(1000.0f);
    const int rowExp = Player().PlayerCurrentStats().exp;
    ASSERT_GE(rowExp, 2);
    Player().GainExp(rowExp / 2);
    game->Advance(0.5);
    EXPECT_FLOAT_EQ(Top().playerLevelProgress->fillAmount, static_cast<float>(rowExp / 2) / static_cast<float>(rowExp));

    const int level = Player().PlayerCurrentStats().playerlevel;
    const int over = rowExp - rowExp / 2 + 1; // one beyond the row
    Player().GainExp(over);
    game->Advance(0.6);
    EXPECT_EQ(Top().playerLevelText->text, std::to_string(level + 1));
    // The remainder measured against the finished level's row.
    EXPECT_FLOAT_EQ(Top().playerLevelProgress->fillAmount, 1.0f / static_cast<float>(rowExp));
}

TEST_F(TopPanelTest, RewardCoinsLandOnTheGoldCounterAndPopIt)
{
    Start(1000.0f);
    game::CoinAnimation& coins = *Manager().awayPanel->coinAnimation;
    ASSERT_EQ(coins.destination, &Top().coinText->GetNode());
    coins.DoFastAnimation(nullptr);
    game->Advance(0.3 + 0.7 + 0.05); // spread, fly
    EXPECT_GT(Top().coinText->GetNode().localScale.x, 1.0f) << "the counter pops as the coins land";
    game->Advance(1.5);
    EXPECT_FLOAT_EQ(Top().coinText->GetNode().localScale.x, 1.0f);
}

TEST_F(TopPanelTest, TheTournamentButtonWaitsForLevelFiveAndAWaitSurvivesARestart)
{
    // A new player: hidden, shown with its glow once the level passes 4.
    Build(false);
    LinkLadder(5);
    game->engine.RunFrames(3);
    PastLoadingScreen(); // before the level-up pop-ups come over the button
    EXPECT_FALSE(Top().TournamentButtonShown());
    while (Player().PlayerCurrentStats().playerlevel < 4)
    {
        Player().LevelUpPlayer();
    }
    EXPECT_FALSE(Top().TournamentButtonShown());
    Player().LevelUpPlayer();
    EXPECT_TRUE(Top().TournamentButtonShown());
    EXPECT_TRUE(Top().buttonGlowFX->ActiveSelf());
    EXPECT_TRUE(Top().IsLit());
    Tap(eng::RectTransform::Of(Top().shootingTournamentEventButton->GetNode())->ScreenCenter());
    EXPECT_EQ(opened, 1);

    // A saved wait of 100 s: 40 s away resume it at 60 s, unlit; 100 s away light the button.
    struct Case
    {
        double away;
        bool lit;
        float left;
    };
    for (const Case& c : {Case{40.0, false, 60.0f}, Case{100.0, true, 0.0f}, Case{5000.0, true, 0.0f}})
    {
        WriteSave(SaveAtLevel(6, 100.0f, clock->Now().AddSeconds(-c.away)));
        Build(false);
        LinkLadder(5);
        game->engine.RunFrames(3);
        EXPECT_TRUE(Top().TournamentButtonShown()) << c.away;
        EXPECT_EQ(Top().IsLit(), c.lit) << c.away;
        EXPECT_EQ(playShown, c.lit) << c.away;
        EXPECT_NEAR(Top().tournamentTimer, c.left, 0.1f) << c.away;
        EXPECT_EQ(Top().IntervalTimerRunning(), !c.lit) << c.away;
        EXPECT_EQ(Top().shootingTournamentEventTimerText->GetNode().ActiveSelf(), !c.lit) << c.away;
    }
    // The running wait shows its minutes and seconds and lights the button when it ends; time in
    // the background counts.
    EXPECT_TRUE(Top().IsLit());
    WriteSave(SaveAtLevel(6, 100.0f, clock->Now().AddSeconds(-40.0)));
    Build(false);
    LinkLadder(5);
    game->engine.RunFrames(3);
    game->Advance(10.0);
    EXPECT_EQ(Top().shootingTournamentEventTimerText->text, "00:49");
    Top().CheckTimers(45.0f);
    game->Advance(4.0);
    EXPECT_FALSE(Top().IsLit());
    game->Advance(1.5);
    EXPECT_TRUE(Top().IsLit());
    EXPECT_TRUE(playShown);
}

TEST_F(TopPanelTest, TheSaveRecordsTheWaitStillToRun)
{
    // Saved with 100 s to wait, back 40 s later, 10 s played: 50 s are left to wait.
    WriteSave(SaveAtLevel(6, 100.0f, clock->Now().AddSeconds(-40.0)));
    Build(false);
    LinkLadder(5);
    game->engine.RunFrames(3);
    game->Advance(10.0);
    Data().SavePlayerData();
    const auto saved = game::ParsePlayerSaveData(eng::ReadFile(SavePath()).value_or(""), nullptr);
    ASSERT_TRUE(saved);
    EXPECT_NEAR(saved->tournamentTimer, 50.0f, 0.2f);
    // A wait that ran out is saved as none.
    game->Advance(60.0);
    Data().SavePlayerData();
    EXPECT_FLOAT_EQ(game::ParsePlayerSaveData(eng::ReadFile(SavePath()).value_or(""), nullptr)->tournamentTimer, 0.0f);
}

// A wait that runs out after the last rank was cleared (a save taken while the reward panel was up)
// never offers a rank beyond the ladder: it waits for the reset instead.
TEST_F(TopPanelTest, AWaitEndingWithEveryRankClearedWaitsForTheResetInsteadOfOfferingPlay)
{
    game::PlayerSaveData save = SaveAtLevel(6, 30.0f, clock->Now().AddSeconds(-10.0));
    save.maxRankCleared = 3;
    WriteSave(save);
    Build(false);
    LinkLadder(3);
    game->engine.RunFrames(3);
    ASSERT_TRUE(Top().IntervalTimerRunning());
    game->Advance(25.0);
    EXPECT_FALSE(Top().IntervalTimerRunning());
    EXPECT_FALSE(Top().IsLit());
    EXPECT_FALSE(playShown);
    EXPECT_TRUE(Top().DailyCountDownRunning());
}

TEST_F(TopPanelTest, WithEveryRankClearedTodayTheButtonCountsDownToTheTenOClockReset)
{
    game::PlayerSaveData save = SaveAtLevel(6, 0.0f, clock->Now().AddSeconds(-60.0));
    save.maxRankCleared = 3;
    WriteSave(save);
    Build(false);
    LinkLadder(3);
    playShown = true;
    game->engine.RunFrames(3);
    EXPECT_FALSE(Top().IsLit());
    EXPECT_FALSE(playShown);
    ASSERT_TRUE(Top().DailyCountDownRunning());
    // 09:30 now: half an hour to 10:00.
    EXPECT_EQ(Top().shootingTournamentEventTimerText->text, "00:30");

    // The ladder's reset (at 10:00) offers the tournament again.
    Player().maxRankCleared = 0;
    Top().OnLadderReset();
    EXPECT_TRUE(Top().IsLit());
    EXPECT_TRUE(playShown);
    EXPECT_FALSE(Top().DailyCountDownRunning());

    struct Case
    {
        eng::DateTime now;
        eng::DateTime reset;
    };
    for (const Case& c :
         {Case{eng::DateTime::FromCivil(2026, 3, 14, 9, 59, 59.5), eng::DateTime::FromCivil(2026, 3, 14, 10)},
          Case{eng::DateTime::FromCivil(2026, 3, 14, 10), eng::DateTime::FromCivil(2026, 3, 15, 10)},
          Case{eng::DateTime::FromCivil(2026, 12, 31, 23, 0), eng::DateTime::FromCivil(2027, 1, 1, 10)}})
    {
        EXPECT_EQ(game::TopPanel::NextDailyReset(c.now), c.reset) << c.now.ToInvariantString();
    }
}

} // namespace
