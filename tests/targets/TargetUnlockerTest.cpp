#include "targets/TargetUnlocker.h"

#include "TargetFixture.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "panels/NotificationPanelScript.h"
#include "platform/ui/Button.h"

namespace
{

class TargetUnlockerTest : public testsupport::TargetFixture
{
protected:
    game::TargetUnlocker& Row(std::size_t k) { return *Targets().unlockerRows.at(k); }
    // A soldier type reached: a grid soldier stands in for the new level's first soldier.
    void ReachSoldierType(int level)
    {
        game::Soldier* soldier = SoldierIn(0);
        ASSERT_NE(soldier, nullptr);
        const int kept = soldier->SoldierLevel();
        soldier->SetSoldierLevel(level);
        Grid().onNewSoldierTypeUnlocked.Raise(soldier);
        soldier->SetSoldierLevel(kept);
    }
    // The row's button, then the new-target pop-up's OK that confirms the unlock.
    void Press(game::TargetUnlocker& row)
    {
        row.button->onClick.Raise();
        eng::Button* ok = game::GameManager::Get().notification->targetUnlockedOkButton;
        if (ok != nullptr && ok->GetNode().ActiveInHierarchy())
        {
            ok->onClick.Raise();
        }
    }
};

TEST_F(TargetUnlockerTest, ARowOpensAtItsSoldierTypeAndItsUnlockBringsTheTargetAndATenthOfIncome)
{
    StartRange();
    BuySoldiers(1);
    ASSERT_EQ(Targets().unlockerRows.size(), 8u);
    EXPECT_TRUE(Row(0).Unlocked());
    EXPECT_FLOAT_EQ(Player().targetSpawnedIncomeBonus, 1.0f); // the first target is free of bonus
    EXPECT_FALSE(Row(1).Available());

    ReachSoldierType(2); // the third type: not yet
    EXPECT_FALSE(Row(1).Available());
    ReachSoldierType(3); // the fourth type opens row 1 (level 4)
    EXPECT_TRUE(Row(1).Available());
    EXPECT_TRUE(Row(1).button->Interactable());
    EXPECT_FALSE(Row(2).Available());
    EXPECT_EQ(Targets().codexTopPanelAvailableList, std::vector<int>{4});

    int added = 0;
    auto newTargetAddedListener = Targets().onNewTargetAdded.Subscribe([&added] { ++added; });
    Press(Row(1));
    EXPECT_TRUE(Row(1).Unlocked());
    EXPECT_FALSE(Row(1).Available());
    EXPECT_FLOAT_EQ(Player().targetSpawnedIncomeBonus, 1.1f);
    EXPECT_TRUE(Targets().codexTopPanelAvailableList.empty());
    EXPECT_EQ(Targets().codexTopPanelUnlockedList, (std::vector<int>{0, 4}));
    game->Advance(0.4);
    EXPECT_EQ(added, 0);
    game->Advance(0.2);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(Targets().targetSpawnedList, (std::vector<int>{0, 1}));

    Press(Row(1)); // a second press of a hidden button changes nothing
    game->Advance(1.0);
    EXPECT_FLOAT_EQ(Player().targetSpawnedIncomeBonus, 1.1f);
    EXPECT_EQ(Targets().targetSpawnedList, (std::vector<int>{0, 1}));
    const game::PlayerSaveData saved = Data().BuildSaveRecord(clock->Now());
    EXPECT_EQ(saved.topCodexUnlockedList, (std::vector<int>{0, 4}));
    EXPECT_EQ(saved.targetIndexSpawnedList, (std::vector<int>{0, 1}));
}

TEST_F(TargetUnlockerTest, EachUnlockAddsATenthOfTheBaseAndARestartRebuildsTheBonusFromTheSave)
{
    StartRange();
    BuySoldiers(1);
    ReachSoldierType(11); // twelfth type: rows 1 to 3 open
    for (std::size_t k = 1; k <= 3; ++k)
    {
        ASSERT_TRUE(Row(k).Available()) << k;
        Press(Row(k));
    }
    EXPECT_FALSE(Row(4).Available());
    EXPECT_FLOAT_EQ(Player().targetSpawnedIncomeBonus, 1.3f);
    ReachSoldierType(15); // row 4 opens and stays open over the restart
    game->Advance(1.0);
    Data().SavePlayerData();

    Restart(true);
    game->Advance(1.5);
    EXPECT_FLOAT_EQ(Player().targetSpawnedIncomeBonus, 1.3f);
    EXPECT_TRUE(Row(3).Unlocked());
    EXPECT_TRUE(Row(4).Available());
    EXPECT_FALSE(Row(5).Available());
    EXPECT_EQ(Targets().targetSpawnedList, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TargetUnlockerTest, AnUnlockSavedBeforeItsTargetCameBringsTheTargetAtTheNextStart)
{
    game::PlayerSaveData record = Record();
    record.topCodexUnlockedList = {0, 4}; // the game closed within the half second
    record.targetIndexSpawnedList = {0};
    WriteSave(record);
    StartRange();
    EXPECT_EQ(Targets().targetSpawnedList, (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(Player().targetSpawnedIncomeBonus, 1.1f);
}

} // namespace
