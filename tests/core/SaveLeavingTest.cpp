/*
 * Checks what leaving and returning do to the save and the boost timers. Losing focus and quitting
 * both save, while regaining focus takes the seconds since the last save off the running timers.
 * Time away is simulated by advancing the manual clock between the calls.
 */
#include "core/SaveFixture.h"
#include "economy/Player.h"

namespace
{

using SaveLeavingTest = testsupport::SaveFixture;

std::optional<game::PlayerSaveData> ReadSave(const std::string& path)
{
    auto text = eng::ReadFile(path);
    return text ? game::ParsePlayerSaveData(*text, nullptr) : std::nullopt;
}

TEST_F(SaveLeavingTest, LosingFocusSavesAndQuittingSavesThatTheAppHasOnceQuit)
{
    Build(true);
    game::Player::Get().SetPlayerCurrency(250.0f);
    game->SetFocus(false);
    auto saved = ReadSave(SavePath());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->playerCurrency, 250.0f);
    EXPECT_TRUE(saved->firstEverLaunch);

    // Moves the stamp to 09:30:10, so the second read cannot be mistaken for the save made on
    // losing focus.
    clock->Advance(10.0);
    game->Quit();
    saved = ReadSave(SavePath());
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->firstEverLaunch);
    EXPECT_EQ(saved->lastActiveTime, "03/14/2026 09:30:10");
}

TEST_F(SaveLeavingTest, ReturningRunsTheTimersWithTheSecondsSinceTheLastSave)
{
    Build(true);
    game::Player& player = game::Player::Get();
    player.GainAdTimeBoost();
    // Taken before leaving; 45 seconds away must lower it by 45, within a small float tolerance.
    float before = player.totalAdBoostTimeScaleTimer;
    game->SetFocus(false);
    clock->Advance(45.0);
    game->SetFocus(true);
    EXPECT_NEAR(player.totalAdBoostTimeScaleTimer, before - 45.0f, 1e-3f);
}

TEST_F(SaveLeavingTest, ReturningWithoutASaveInThisRunCountsNoTimeAway)
{
    // Debug mode saves nothing, so there is no time of leaving to count from.
    debug = true;
    Build(true);
    game::Player& player = game::Player::Get();
    player.GainAdTimeBoost();
    float before = player.totalAdBoostTimeScaleTimer;
    // Covers a return before any leaving as well as one after it.
    game->SetFocus(true);
    game->SetFocus(false);
    clock->Advance(45.0);
    game->SetFocus(true);
    EXPECT_EQ(player.totalAdBoostTimeScaleTimer, before);
    game->Quit();
    EXPECT_FALSE(eng::FileExists(SavePath())) << "debug mode writes nothing";
}

TEST_F(SaveLeavingTest, AfterAResetQuittingWritesNothingAndTheNextStartIsAFirstLaunch)
{
    Build(true);
    game::Player::Get().SetPlayerCurrency(9999.0f);
    game->SetFocus(false);
    ASSERT_TRUE(eng::FileExists(SavePath()));
    // The save exists at this point, so its absence after two more occasions to save is the
    // reset's doing.
    Data().ClearPlayerSave();
    game->SetFocus(false);
    game->Quit();
    EXPECT_FALSE(eng::FileExists(SavePath()));
    Restart(true);
    EXPECT_FALSE(Data().currentSaveData);
    EXPECT_EQ(game::Player::Get().PlayerCurrency(), Manager().playerStartingCurrency);
}

} // namespace
