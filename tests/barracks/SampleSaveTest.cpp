// The busy sample save (scripts/sample-save.sh) is a game a player could have reached: the soldier
// types and the targets they open are unlocked, so the soldiers on the range shoot at targets.

#include "StandFixture.h"
#include "TestFolders.h"
#include "core/Const.h"
#include "core/PlayerSaveData.h"
#include "platform/Storage.h"
#include "targets/TargetManager.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace
{

using testsupport::StandFixture;

class SampleSaveTest : public StandFixture
{
protected:
    // Runs the script into a fresh folder and returns the save text it wrote.
    static std::string SampleSave()
    {
        const std::string dir = testing_support::FreshTestFolder("sample-save") + "/data";
        const std::string command = std::string("bash '") + RANGEMERGE_SOURCE_DIR + "/scripts/sample-save.sh' '" + dir +
                                    "' '" + RANGEMERGE_BUILD_DIR + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        auto text = eng::ReadFile(dir + "/PlayerSave");
        EXPECT_TRUE(text) << dir;
        return text ? *text : std::string();
    }
};

TEST_F(SampleSaveTest, TheSampleUnlocksWhatItsSoldiersLevelsOpenAndItsSoldiersShoot)
{
    const std::string text = SampleSave();
    std::string error;
    auto save = game::ParsePlayerSaveData(text, &error);
    ASSERT_TRUE(save) << error;

    // Every soldier's type is reached; the targets opened by the types reached (one per four) are
    // unlocked and on the range, and the tutorial is behind the player.
    const int highest = *std::max_element(save->soldierLevelList.begin(), save->soldierLevelList.end());
    EXPECT_EQ(save->newSoldierIndex, highest + 1);
    std::vector<int> spawned;
    std::vector<int> unlocked;
    for (int k = 0; 4 * k <= save->newSoldierIndex; ++k)
    {
        spawned.push_back(k);
        unlocked.push_back(4 * k);
    }
    EXPECT_EQ(save->targetIndexSpawnedList, spawned);
    EXPECT_EQ(save->topCodexUnlockedList, unlocked);
    EXPECT_TRUE(save->topCodexAvailableList.empty());
    EXPECT_FALSE(save->tutorialData.isTutorialOn);

    ASSERT_TRUE(eng::AtomicWriteFile(SavePath(), text));
    Start(0.0f);
    game->Advance(3.0);
    ASSERT_EQ(Stand().soldierTrainingCounter, 9);
    EXPECT_EQ(game::TargetManager::Get().targetSpawnedList, spawned);
    for (game::SoldierSpot* spot : Stand().soldierSpots)
    {
        ASSERT_NE(spot->soldier, nullptr);
        EXPECT_NE(spot->soldier->shootingTarget, nullptr) << Stand().SpotIndexOf(spot);
        EXPECT_FALSE(spot->soldier->isIdle) << Stand().SpotIndexOf(spot);
    }
}

} // namespace
