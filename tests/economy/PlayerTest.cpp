/*
 * Runs a whole game and checks the player's gold, levels, VIP tier, timed boosts, tournament
 * ranks, saved profile and keyboard shortcuts. A test first sets up the tables, clock, flags and
 * save file, then builds or restarts the game, which reads them, and only then works on the player
 * through P(). Two kinds of time are in play: game->Advance runs the game's own frames and
 * count-downs, while the fixture's clock supplies the date that is compared with the save's last
 * active time to find how long the player was away.
 */
#include "economy/Player.h"

#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/SaveFixture.h"
#include "panels/UnitPanel.h"
#include "platform/kits/Kits.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace
{

class PlayerTest : public testsupport::SaveFixture
{
protected:
    // A level table of its own (level k needs 10 × k experience), so that retuning the designer's
    // table does not change what these tests mean.
    PlayerTest()
    {
        // The table is replaced in the constructor, before a test builds its game, so the game
        // starts with these rows: {1, 10}, {2, 20} and so on up to {60, 600}.
        tables.playerData.playerDataArray.clear();
        for (int level = 1; level <= 60; ++level)
        {
            tables.playerData.playerDataArray.push_back({level, 10 * level});
        }
    }

    game::Player& P() { return game::Player::Get(); }

    // Starts the game over a save written `secondsAgo` before the clock's now.
    void StartWithSave(game::PlayerSaveData save, double secondsAgo)
    {
        // Overwrites whatever time the caller's save held. A negative secondsAgo gives a time in
        // the future, which is how the test of a clock moved backwards uses it.
        save.lastActiveTime = clock->Now().AddSeconds(-secondsAgo).ToInvariantString();
        ASSERT_TRUE(eng::AtomicWriteFile(SavePath(), game::SerializePlayerSaveData(save)));
        Build(true);
    }

    // A player on level 3 of the table (row {3, 30}) with some gold.
    static game::PlayerSaveData LevelThree()
    {
        game::PlayerSaveData save;
        save.playerCurrency = 1000.0f;
        // This pair has to equal row 3 of the constructor's table. With 5 experience already
        // earned, 25 more complete the level.
        save.playerCurrentStats = {3, 30};
        save.playerCurrentExp = 5;
        save.soldierPurchaseCountList = std::vector<int>(30, 0);
        return save;
    }

    // Read from the manager, so the boost tests follow the configured length instead of repeating
    // it.
    float BoostDuration() { return Manager().adboostDuration; }
};

TEST_F(PlayerTest, FirstLaunchStartsWithTheStartingGoldOnLevelOneAndStartsTheGameAFrameLater)
{
    Build();
    int gameStarts = 0;
    // Subscribed before the first frame is run, so a game start that came too early would be
    // counted too.
    auto gameStartListener = Manager().onGameStart.Subscribe([&] { ++gameStarts; });
    game->engine.RunFrames(1);
    EXPECT_EQ(P().PlayerCurrency(), Manager().playerStartingCurrency);
    EXPECT_EQ(P().PlayerCurrentStats(), (game::PlayerData{1, 10}));
    EXPECT_EQ(P().PlayerCurrentExp(), 0);
    EXPECT_TRUE(P().firstEverTournament);
    // After one frame the profile is in place but the game has not started; the next frame starts
    // it.
    EXPECT_EQ(gameStarts, 0);
    game->engine.RunFrames(1);
    EXPECT_EQ(gameStarts, 1);
}

TEST_F(PlayerTest, DebugModeStartsRichOnLevelSix)
{
    // Has to be set before Build, which creates the game with it.
    debug = true;
    Build(true);
    EXPECT_EQ(P().PlayerCurrency(), 1e10f);
    EXPECT_EQ(P().PlayerCurrentStats().playerlevel, 6);
}

struct GoldCase
{
    float balance;
    float set;
    float expected;
};

TEST_F(PlayerTest, GoldSetterIgnoresAChangeWhoseSumWithTheOldBalanceIsNotPositive)
{
    Build();
    const GoldCase cases[] = {
        {100.0f, 0.0f, 0.0f},      // 100 + 0 > 0
        {0.0f, 0.0f, 0.0f},        // ignored
        {100.0f, -150.0f, 100.0f}, // the sum is -50
        {100.0f, -50.0f, -50.0f},  // the sum is 50: a negative balance, callers check first
        {100.0f, 250.0f, 250.0f},
    };
    for (const GoldCase& c : cases)
    {
        // Writing the field directly goes round the setter's rule, so any starting balance can be
        // arranged, and nobody is listening yet.
        P().playerCurrency = c.balance;
        std::vector<float> announced;
        eng::Subscription listening = P().onPlayerCurrencyChanged.Subscribe([&](float v) { announced.push_back(v); });
        P().SetPlayerCurrency(c.set);
        // The listener holds a reference to this pass's vector, so it is dropped before the vector
        // goes out of scope.
        listening.Reset();
        EXPECT_EQ(P().PlayerCurrency(), c.expected) << c.balance << " set to " << c.set;
        // An accepted change is announced once with the new balance, an ignored one not at all:
        // 100 set to -50 sums to 50 and announces -50, while 0 set to 0 sums to 0 and stays
        // silent.
        bool accepted = c.balance + c.set > 0.0f;
        EXPECT_EQ(announced, accepted ? std::vector<float>{c.set} : std::vector<float>{});
    }
}

TEST_F(PlayerTest, ExperienceLevelsUpOncePerChangeAndKeepsTheRemainder)
{
    StartWithSave(LevelThree(), 10.0);
    int levelUps = 0;
    auto playerLevelUpEventListener = P().onPlayerLevelUpEvent.Subscribe([&] { ++levelUps; });

    P().GainExp(25); // 5 + 25 = 30, exactly the row's exp
    EXPECT_EQ(P().PlayerCurrentStats(), (game::PlayerData{4, 40}));
    EXPECT_EQ(P().PlayerCurrentExp(), 0);
    EXPECT_EQ(levelUps, 1);

    // Level 4 takes 40 of the 97 and leaves 57. That would also complete level 5, but one change
    // gives one level at most.
    P().SetPlayerCurrentExp(40 + 50 + 7); // beyond this row and the next one
    EXPECT_EQ(P().PlayerCurrentStats(), (game::PlayerData{5, 50}));
    EXPECT_EQ(P().PlayerCurrentExp(), 57) << "the remainder waits for the next change";
    EXPECT_EQ(levelUps, 2);
    // A gain of nothing still counts as a change: 57 - 50 leaves 7 on level 6.
    P().GainExp(0);
    EXPECT_EQ(P().PlayerCurrentStats().playerlevel, 6);
    EXPECT_EQ(P().PlayerCurrentExp(), 7);
}

TEST_F(PlayerTest, CompletingTheLastRowOfTheTableStaysOnIt)
{
    Build(true);
    const auto& rows = Manager().context.tables.playerData.playerDataArray;
    P().SetPlayerCurrentStats(rows.back());
    // Subscribed after the jump to the last row, so only what follows is counted.
    int levelUps = 0;
    auto playerLevelUpEventListener2 = P().onPlayerLevelUpEvent.Subscribe([&] { ++levelUps; });
    // Three times 600 is 1800, yet the experience ends at 600, the row's own need, because there
    // is no next row to carry the rest into.
    P().GainExp(rows.back().exp * 3);
    P().LevelUpPlayer();
    EXPECT_EQ(P().PlayerCurrentStats(), rows.back());
    EXPECT_EQ(P().PlayerCurrentExp(), rows.back().exp) << "the bar stays full";
    EXPECT_EQ(levelUps, 0);
}

TEST_F(PlayerTest, LevelRowThatDoesNotRiseIsRejectedWithTwoLogLines)
{
    StartWithSave(LevelThree(), 10.0);
    // Captured only after the game has started, so that start-up messages do not upset the exact
    // line count below.
    game::LogCapture log;
    // The level is equal, not lower, and that is already enough to be refused; the different
    // experience need of 99 is not taken over either.
    P().SetPlayerCurrentStats({3, 99});
    EXPECT_EQ(P().PlayerCurrentStats(), (game::PlayerData{3, 30}));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text, "Logging: 3");
    EXPECT_EQ(log.lines[1].text, "err");
}

TEST_F(PlayerTest, VipTierOnlyRisesAndAppliesItsEffects)
{
    Build(true);
    P().SetPlayerVIP(2);
    P().SetPlayerVIP(1);
    EXPECT_EQ(P().PlayerVIP(), 2);
    EXPECT_EQ(P().maxAwayHour, 16);
    EXPECT_EQ(P().vipIncomeMultiplier, 4.0f);
    // A negative tier falls under the same rule as a lower one and leaves tier 2 in place.
    P().SetPlayerVIP(-1);
    EXPECT_EQ(P().PlayerVIP(), 2);
    P().SetPlayerVIP(3);
    EXPECT_EQ(P().maxAwayHour, 28);
    EXPECT_EQ(P().vipIncomeMultiplier, 8.0f);

    Restart(true);
    game::LogCapture log;
    // Tier 0 has its own effects: an away cap of 4 hours and a log line.
    P().SetPlayerVIP(0);
    EXPECT_EQ(P().maxAwayHour, 4);
    EXPECT_TRUE(log.Contains("??? u are setting player vip to 0"));
}

TEST_F(PlayerTest, TwoBoostsStackInTimeWithOneCountDown)
{
    Build(true);
    std::vector<float> changes;
    auto adBoostTimeScaleChangeListener =
        P().onAdBoostTimeScaleChange.Subscribe([&](float m) { changes.push_back(m); });
    // The count-down shows under the unit panel's boost button.
    const eng::Text& timer = *game::GameManager::Get().unitPanel->timerBoostTimerText;

    P().GainAdTimeBoost();
    // The handle is kept to show that the second boost only adds time to the running count-down
    // and does not replace it.
    eng::RoutineHandle first = P().adBoosterTimeScaleRoutine;
    P().GainAdTimeBoost();
    EXPECT_EQ(P().adBoosterTimeScaleRoutine, first) << "no second count-down";
    EXPECT_EQ(P().adBoostedTimeScaleMultiplyer, 2.0f);
    EXPECT_EQ(P().totalAdBoostTimeScaleTimer, 2.0f * BoostDuration());
    EXPECT_TRUE(timer.GetNode().ActiveSelf());
    // The total already covers two boosts, but no frame has run since the second one, so the label
    // still shows the time of the first.
    EXPECT_EQ(timer.text, game::Player::BoostTimerText(BoostDuration()));

    // One count-down takes both boosts' time: still running just before, over just after.
    game->Advance(2.0 * BoostDuration() - 0.5);
    EXPECT_EQ(P().adBoostedTimeScaleMultiplyer, 2.0f);
    // The step before ended half a second early, so this one ends half a second after both boosts
    // are used up.
    game->Advance(1.0);
    EXPECT_EQ(P().adBoostedTimeScaleMultiplyer, 1.0f);
    EXPECT_FALSE(P().adBoosterTimeScaleRoutine.Valid());
    // Each boost announces 2 even though the multiplier does not change the second time, and the
    // shared end announces 1 once.
    EXPECT_EQ(changes, (std::vector<float>{2.0f, 2.0f, 1.0f}));
    EXPECT_FALSE(timer.GetNode().ActiveSelf());
}

TEST_F(PlayerTest, BoostTimerTextShowsMinutesAndSeconds)
{
    EXPECT_EQ(game::Player::BoostTimerText(240.0f), "04:00");
    // Seconds are cut off, not rounded, so 59.99 does not become 01:00.
    EXPECT_EQ(game::Player::BoostTimerText(59.99f), "00:59");
    // A count-down can overshoot zero by part of a frame; the text then stays at zero instead of
    // showing a minus sign.
    EXPECT_EQ(game::Player::BoostTimerText(-0.01f), "00:00");
    EXPECT_EQ(game::Player::BoostTimerText(3725.0f), "62:05") << "minutes keep counting past an hour";
}

TEST_F(PlayerTest, IncomeBoostCountsDownToItsEnd)
{
    Build(true);
    std::vector<float> changes;
    auto adBoostIncomeMultiplyerChangeListener =
        P().onAdBoostIncomeMultiplyerChange.Subscribe([&](float m) { changes.push_back(m); });
    P().GainAdIncomeBoost();
    EXPECT_EQ(P().adBoostedIncomeMultiplyer, 2.0f);
    game->Advance(BoostDuration() + 0.5);
    EXPECT_EQ(P().adBoostedIncomeMultiplyer, 1.0f);
    EXPECT_EQ(changes, (std::vector<float>{2.0f, 1.0f}));
}

TEST_F(PlayerTest, RestoredBoostResumesWithWhatIsLeftAndASecondBoostExtendsIt)
{
    game::PlayerSaveData save = LevelThree();
    save.adBoostTimeScaleTimer = 100.0f;
    StartWithSave(save, 30.0);
    // 100 s were left when the save was written and 30 s have passed since, which leaves 70 s.
    EXPECT_NEAR(P().totalAdBoostTimeScaleTimer, 70.0f, 0.05f);
    EXPECT_EQ(P().adBoostedTimeScaleMultiplyer, 2.0f);
    eng::RoutineHandle running = P().adBoosterTimeScaleRoutine;
    // Restoring the boost starts its count-down without a new GainAdTimeBoost call.
    EXPECT_TRUE(running.Valid());

    P().GainAdTimeBoost();
    EXPECT_EQ(P().adBoosterTimeScaleRoutine, running);
    // The remaining 70 s and the new boost form one stretch: this stops 1 s before its end, and
    // the 1.5 s below go half a second past it.
    game->Advance(70.0 + BoostDuration() - 1.0);
    EXPECT_EQ(P().adBoostedTimeScaleMultiplyer, 2.0f);
    game->Advance(1.5);
    EXPECT_EQ(P().adBoostedTimeScaleMultiplyer, 1.0f);
}

TEST_F(PlayerTest, BoostThatRanOutWhileAwayIsNotResumed)
{
    game::PlayerSaveData save = LevelThree();
    save.adBoostTimeScaleTimer = 100.0f;
    // Away for exactly as long as the boost had left: the edge case, where zero seconds remaining
    // counts as over.
    StartWithSave(save, 100.0);
    EXPECT_EQ(P().adBoostedTimeScaleMultiplyer, 1.0f);
    EXPECT_EQ(P().totalAdBoostTimeScaleTimer, 0.0f);
    EXPECT_FALSE(P().adBoosterTimeScaleRoutine.Valid());
}

// One saved time and one reading time, with the rank count that should survive; the saved count is
// 4 in each case, so the result is either 4 or 0.
struct RankCase
{
    const char* name;
    const char* savedAt; // null: a day after now (the clock was moved backwards since)
    eng::DateTime now;
    int expected;
};

// The ladder's day turns at 10:00: yesterday's ranks count until this morning's 10:00.
TEST_F(PlayerTest, TournamentRanksClearedCountUntilTheLadderTurnsAtTenOClock)
{
    // Fixes the year and month to match the month/day/year strings in the table.
    const auto at = [](int day, int hour) { return eng::DateTime::FromCivil(2026, 3, day, hour); };
    // Yesterday at 23:00 lies in the ladder day from 13 March 10:00 to 14 March 10:00, so its
    // ranks count at 08:00 but are gone at exactly 10:00. The evening of 12 March belongs to a day
    // that ended on 13 March at 10:00. An unreadable date clears the ranks, while a future one
    // keeps them.
    const RankCase cases[] = {
        {"earlier today", "03/14/2026 00:00:01", at(14, 9), 4},
        {"yesterday evening, read at 08:00", "03/13/2026 23:00:00", at(14, 8), 4},
        {"yesterday evening, read at 10:00", "03/13/2026 23:00:00", at(14, 10), 0},
        {"yesterday evening, read in the afternoon", "03/13/2026 23:00:00", at(14, 15), 0},
        {"two days ago, read at 08:00", "03/12/2026 23:00:00", at(14, 8), 0},
        {"not a date", "sometime", at(14, 8), 0},
        {"in the future", nullptr, at(14, 9), 4},
    };
    for (const RankCase& c : cases)
    {
        // The clock comes first, because both the future save time below and the restarted game
        // take their "now" from it.
        clock->Set(c.now);
        game::PlayerSaveData save = LevelThree();
        save.maxRankCleared = 4;
        save.lastActiveTime = c.savedAt ? c.savedAt : clock->Now().AddSeconds(86400.0).ToInvariantString();
        ASSERT_TRUE(eng::AtomicWriteFile(SavePath(), game::SerializePlayerSaveData(save)));
        Restart(true);
        EXPECT_EQ(P().maxRankCleared, c.expected) << c.name;
    }
}

TEST_F(PlayerTest, ClockMovedBackwardsCountsAsNoTimeAway)
{
    game::PlayerSaveData save = LevelThree();
    save.adBoostTimeScaleTimer = 100.0f;
    StartWithSave(save, -3600.0); // saved an hour "after" now
    EXPECT_EQ(P().totalAdBoostTimeScaleTimer, 100.0f) << "the whole boost is left, never more";

    // The same rule holds when the time away is handed over directly: a negative absence must not
    // lengthen the boost.
    P().CheckTimers(-500.0f);
    EXPECT_EQ(P().totalAdBoostTimeScaleTimer, 100.0f);
    EXPECT_EQ(P().adBoostedTimeScaleMultiplyer, 2.0f);
}

TEST_F(PlayerTest, ReturningFromTheBackgroundRunsTheBoostTimersDown)
{
    Build(true);
    std::vector<float> changes;
    auto adBoostTimeScaleChangeListener2 =
        P().onAdBoostTimeScaleChange.Subscribe([&](float m) { changes.push_back(m); });
    P().GainAdTimeBoost(); // 120 s
    P().GainAdIncomeBoost();
    // Handed the seconds away directly, so neither the clock nor the game's frames have to move;
    // both boosts lose the same 50 s.
    P().CheckTimers(50.0f);
    EXPECT_NEAR(P().totalAdBoostTimeScaleTimer, BoostDuration() - 50.0f, 1e-3f);
    EXPECT_NEAR(P().totalAdBoostIncomeTimer, BoostDuration() - 50.0f, 1e-3f);
    EXPECT_EQ(P().adBoostedTimeScaleMultiplyer, 2.0f);

    // An absence longer than the boost: the multiplier drops at once, the count-down says so next frame.
    P().CheckTimers(4000.0f);
    EXPECT_EQ(P().adBoostedTimeScaleMultiplyer, 1.0f);
    EXPECT_EQ(P().totalAdBoostTimeScaleTimer, 0.0f);
    // The multiplier and the timer are already reset, but the change to 1 is announced by the
    // count-down, which needs a frame to notice and end itself.
    EXPECT_EQ(changes, (std::vector<float>{2.0f}));
    game->engine.RunFrames(1);
    EXPECT_EQ(changes, (std::vector<float>{2.0f, 1.0f}));
    EXPECT_FALSE(P().adBoosterTimeScaleRoutine.Valid());
}

TEST_F(PlayerTest, ProfileSurvivesASaveAndARestart)
{
    StartWithSave(LevelThree(), 10.0);
    // 5 + 30 = 35 completes level 3, which needs 30, and leaves the 5 on level 4 that are expected
    // after the restart.
    P().GainExp(30);
    // Set after the experience, because a new level comes with a reward that would change the
    // balance.
    P().SetPlayerCurrency(777.5f);
    P().SetPlayerVIP(1);
    P().maxRankCleared = 2;
    P().firstEverTournament = false;
    P().enviromentInUse = 2;
    P().SetIntersitialAdsWatchCount(6);
    P().GainAdTimeBoost();
    game->Advance(20.0);
    Data().SavePlayerData();
    // Read with no frame between it and the save, so it is the value that was saved.
    float boostLeft = P().totalAdBoostTimeScaleTimer;

    // Only the clock moves, not the game, so these 15 s are time away and come off the boost at
    // the restart.
    clock->Advance(15.0);
    Restart(true);
    EXPECT_EQ(P().PlayerCurrency(), 777.5f);
    EXPECT_EQ(P().PlayerCurrentStats(), (game::PlayerData{4, 40}));
    EXPECT_EQ(P().PlayerCurrentExp(), 5);
    EXPECT_EQ(P().PlayerVIP(), 1);
    EXPECT_EQ(P().maxAwayHour, 8);
    EXPECT_EQ(P().maxRankCleared, 2);
    EXPECT_FALSE(P().firstEverTournament);
    EXPECT_EQ(P().enviromentInUse, 2);
    EXPECT_EQ(P().IntersitialAdsWatchCount(), 6);
    EXPECT_NEAR(P().totalAdBoostTimeScaleTimer, boostLeft - 15.0f, 1e-3f);
    EXPECT_EQ(P().adBoostedTimeScaleMultiplyer, 2.0f);

    // The away notification is due when the restored tier's away cap is reached.
    ASSERT_NE(Manager().context.kits, nullptr);
    // The flag makes the test fail when the notification is absent; the check inside the loop
    // alone would then pass without having run.
    bool scheduled = false;
    for (const eng::ScheduledNotification& n : Manager().context.kits->notifications->Pending())
    {
        if (n.id == 5)
        {
            scheduled = true;
            EXPECT_EQ(n.due, clock->Now().AddSeconds(8 * 3600.0));
        }
    }
    EXPECT_TRUE(scheduled);
}

// Press and release each get a frame of their own, so the same key can be pressed again straight
// afterwards and count as a new press.
void Press(game::Game& game, eng::Key key)
{
    game.engine.input.QueueKeyDown(key);
    game.engine.RunFrames(1);
    game.engine.input.QueueKeyUp(key);
    game.engine.RunFrames(1);
}

TEST_F(PlayerTest, DevelopmentKeysDoNothingForAPlayerUnlessTurnedOn)
{
    StartWithSave(LevelThree(), 10.0);
    for (eng::Key key : {eng::Key::L, eng::Key::P, eng::Key::A, eng::Key::K})
    {
        Press(*game, key);
    }
    EXPECT_TRUE(eng::FileExists(SavePath())) << "a key press never deletes a player's save";
    EXPECT_EQ(P().PlayerCurrentStats().playerlevel, 3);
    EXPECT_EQ(P().PlayerCurrency(), 1000.0f);

    // Set before the restart, so that the new game is created with the keys turned on.
    developmentKeys = true;
    Restart(true);
    Press(*game, eng::Key::P);
    EXPECT_EQ(P().PlayerCurrentStats().playerlevel, 4);
    const float paid = P().PlayerCurrency(); // with the level's reward
    Press(*game, eng::Key::A);
    // The expected value is the same float sum, so the exact comparison holds despite rounding at
    // this size.
    EXPECT_EQ(P().PlayerCurrency(), paid + 100000000.0f);
    // Comes last because it deletes the save file and marks the game as reset.
    Press(*game, eng::Key::L);
    EXPECT_FALSE(eng::FileExists(SavePath()));
    EXPECT_TRUE(Manager().isReset);
}

TEST_F(PlayerTest, DebugKeysLevelUpAndStartTheFireRateBoost)
{
    debug = true;
    Build(true);
    int level = P().PlayerCurrentStats().playerlevel;
    // In debug mode this key raises the level, whereas with the development keys above it deletes
    // the save.
    Press(*game, eng::Key::L);
    EXPECT_EQ(P().PlayerCurrentStats().playerlevel, level + 1);
    Press(*game, eng::Key::K);
    EXPECT_EQ(P().adBoostedTimeScaleMultiplyer, 2.0f);
    int steps = 0;
    // Replaces the game's hook with a counter: two steps up and one down give 1 + 1 - 1 = 1.
    P().hooks.stepIncomeMultiplyer = [&](bool up) { steps += up ? 1 : -1; };
    Press(*game, eng::Key::UpArrow);
    Press(*game, eng::Key::UpArrow);
    Press(*game, eng::Key::DownArrow);
    EXPECT_EQ(steps, 1);
}

} // namespace
