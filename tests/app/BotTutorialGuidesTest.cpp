// The bot follows the tournament and gallery guides' pointers as a player would.

#include "PlayFixture.h"
#include "app/Runner.h"
#include "core/PlayerSaveData.h"
#include "platform/Storage.h"
#include "tutorial/TutorialManager.h"

#include <gtest/gtest.h>

namespace
{
TEST(BotTutorialGuidesTest, TheBotFollowsTheGalleryPointerThenTheTournamentPointer)
{
    // A player at level 5 with six soldier types whose main tutorial is done: both guides are due
    // at once, the gallery first.
    app::CommandLine cl = testsupport::PlayCommandLine("bot-side-guides");
    game::PlayerSaveData d;
    d.playerCurrency = 5000.0f;
    d.playerCurrentStats = {5, 32};
    d.incomeMultiplyer = 1.0f;
    d.newSoldierIndex = 6;
    d.soldierPurchaseCountList.assign(30, 0);
    d.soldierTileIndexList = {0, 1};
    d.soldierLevelList = {3, 4};
    d.lastActiveTime = "03/02/2026 08:59:00";
    for (int i = 0; i <= 12; ++i)
    {
        d.tutorialData.steps[static_cast<std::size_t>(i)] = true;
    }
    ASSERT_TRUE(eng::AtomicWriteFile(cl.dataDir + "/PlayerSave", game::SerializePlayerSaveData(d)));
    cl.bot = "greedy";
    cl.seconds = 30.0;
    testsupport::PlayRun run = testsupport::Play(cl);
    ASSERT_EQ(run.exitCode, app::EXIT_OK) << run.messages;
    std::string error;
    auto save = game::ParsePlayerSaveData(run.save, &error);
    ASSERT_TRUE(save) << error;
    EXPECT_TRUE(save->tutorialData.galleryTute);
    EXPECT_TRUE(save->tutorialData.tournamentTute);
    EXPECT_FALSE(save->tutorialData.isTutorialOn);
}
} // namespace
